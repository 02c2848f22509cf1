-- Before root reads or changes anything of a member database by name: who
-- may put code of his own there, and which of the schema's tables are no
-- tables. One line each; none when the database is safe to work on. Reads
-- only the server's privilege tables and information_schema.
-- Set by the caller: @db, the database; @ref, a database freshly made from
-- db/schema.sql.
SELECT IFNULL(harvelon_konten.bauer(@db, TRUE), '');
SELECT CONCAT('In ', @db, ' ist ', t.TABLE_NAME, ' keine Tabelle, sondern ',
              IF(t.TABLE_TYPE = 'VIEW', 'eine Sicht', t.TABLE_TYPE),
              '; wo die Zeilen der Tabelle geblieben sind, muss der Verwalter selbst klären.')
FROM information_schema.TABLES t
    JOIN information_schema.TABLES r
        ON r.TABLE_SCHEMA = @ref AND r.TABLE_NAME = t.TABLE_NAME AND r.TABLE_TYPE = 'BASE TABLE'
WHERE t.TABLE_SCHEMA = @db AND t.TABLE_TYPE <> 'BASE TABLE'
ORDER BY t.TABLE_NAME;
