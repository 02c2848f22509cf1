-- The account that loads a file for restore: over TCP from 127.0.0.1 only,
-- one connection, every right on the staging database and nothing else. The
-- grant names that one database, its "_" and "%" escaped. CREATE USER takes
-- its name and password as literals only, so the statements are made here.
-- Set by the caller: @konto, the account's name; @passwort, its password;
-- @db, the staging database.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE konto TEXT CHARACTER SET utf8mb4 DEFAULT CONCAT(QUOTE(@konto), '@''127.0.0.1''');
    EXECUTE IMMEDIATE CONCAT('CREATE USER ', konto, ' IDENTIFIED BY ', QUOTE(@passwort),
                             ' WITH MAX_USER_CONNECTIONS 1');
    EXECUTE IMMEDIATE CONCAT('GRANT ALL PRIVILEGES ON `',
                             REPLACE(REPLACE(REPLACE(@db, '`', '``'), '_', '\\_'), '%', '\\%'),
                             '`.* TO ', konto);
END //
DELIMITER ;
