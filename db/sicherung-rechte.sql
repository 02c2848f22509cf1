-- What backup's account (db/konto-fuer-eine-datenbank.sql, reading the one
-- database) needs beyond that database: the bodies of its routines
-- (mysql.proc). It writes nothing: what of a club account's code the dump
-- meets runs with this account's rights, never with root's.
-- The server asks the reader of a view's columns for the right to run the
-- functions the view calls: those of the database (EXECUTE on it, given
-- there), and the two of root's that v_konto calls (harvelon_konten.eigen,
-- harvelon_konten.recht_ist). To lock v_konto (the dump of a database with
-- MyISAM tables locks every table and view) it also asks for reading and
-- locking the privilege tables that those two read: only then are they
-- given. All of these are root's, in databases no club account may change.
-- Set by the caller: @konto, the account's name; @sperren, 1 where the dump
-- locks the tables.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE konto TEXT CHARACTER SET utf8mb4 DEFAULT CONCAT(QUOTE(@konto), '@''127.0.0.1''');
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
