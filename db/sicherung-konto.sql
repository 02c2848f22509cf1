-- The account that writes a backup: over TCP from 127.0.0.1 only, one
-- connection, reading one member database and the bodies of its routines
-- (mysql.proc), nothing else: no right to run the database's code, so
-- nothing of a club account's runs with its session. The grant names that
-- one database, its "_" and "%" escaped. CREATE USER takes its name and
-- password as literals only, so the statements are made here.
-- The server asks the reader of v_konto's columns for the right to run the
-- two functions of root's that the view calls (harvelon_konten.eigen,
-- harvelon_konten.recht_ist): the dump reads its columns, never its rows.
-- To lock v_konto (the dump of a database with MyISAM tables locks every
-- table and view) it asks for reading and locking the privilege tables
-- that those functions read: only then are they given. All of them are
-- root's, in databases no club account may change.
-- Set by the caller: @konto, the account's name; @passwort, its password;
-- @db, the database backed up; @sperren, 1 where the dump locks the tables.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE konto TEXT CHARACTER SET utf8mb4 DEFAULT CONCAT(QUOTE(@konto), '@''127.0.0.1''');
    EXECUTE IMMEDIATE CONCAT('CREATE USER ', konto, ' IDENTIFIED BY ', QUOTE(@passwort),
                             ' WITH MAX_USER_CONNECTIONS 1');
    EXECUTE IMMEDIATE CONCAT('GRANT SELECT, SHOW VIEW, TRIGGER, LOCK TABLES, EVENT ON `',
                             REPLACE(REPLACE(REPLACE(@db, '`', '``'), '_', '\\_'), '%', '\\%'),
                             '`.* TO ', konto);
    EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON mysql.proc TO ', konto);
    FOR f IN (SELECT ROUTINE_NAME AS name FROM information_schema.ROUTINES
              WHERE ROUTINE_SCHEMA = 'harvelon_konten' AND ROUTINE_TYPE = 'FUNCTION'
                AND ROUTINE_NAME IN ('eigen', 'recht_ist')) DO
        EXECUTE IMMEDIATE CONCAT('GRANT EXECUTE ON FUNCTION harvelon_konten.', f.name, ' TO ', konto);
    END FOR;
    IF @sperren = 1 THEN
        EXECUTE IMMEDIATE CONCAT('GRANT LOCK TABLES ON mysql.* TO ', konto);
        FOR t IN (SELECT TABLE_NAME AS name FROM information_schema.TABLES
                  WHERE TABLE_SCHEMA = 'mysql'
                    AND TABLE_NAME IN ('global_priv', 'user', 'db', 'tables_priv', 'columns_priv',
                                       'procs_priv', 'proxies_priv', 'roles_mapping')) DO
            EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON mysql.', t.name, ' TO ', konto);
        END FOR;
    END IF;
END //
DELIMITER ;
