-- An account of root's own for one run on one database: restore's loading
-- account (every right on the staging database), backup's (reading the
-- database backed up). Over TCP from 127.0.0.1 only, one connection, the
-- rights given on that database and nothing else. The grant names that one
-- database, its "_" and "%" escaped. CREATE USER takes its name and
-- password as literals only, so the statements are made here.
-- Set by the caller: @konto, the account's name; @passwort, its password;
-- @db, the database; @rechte, the privileges (the program's own list).
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE konto TEXT CHARACTER SET utf8mb4 DEFAULT CONCAT(QUOTE(@konto), '@''127.0.0.1''');
    EXECUTE IMMEDIATE CONCAT('CREATE USER ', konto, ' IDENTIFIED BY ', QUOTE(@passwort),
                             ' WITH MAX_USER_CONNECTIONS 1');
    EXECUTE IMMEDIATE CONCAT('GRANT ', @rechte, ' ON `',
                             REPLACE(REPLACE(REPLACE(@db, '`', '``'), '_', '\\_'), '%', '\\%'),
                             '`.* TO ', konto);
END //
DELIMITER ;
