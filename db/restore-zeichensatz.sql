-- The character set and collation of the loaded database @neu, as the clause
-- that makes a database in them, and whether the database @db is there (1 or
-- 0): one line, none when @neu is gone.
SELECT CONCAT('CHARACTER SET ', DEFAULT_CHARACTER_SET_NAME, ' COLLATE ', DEFAULT_COLLATION_NAME),
       EXISTS (SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = @db)
FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = @neu;
