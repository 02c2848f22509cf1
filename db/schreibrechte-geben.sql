-- Gives back the grants that db/schreibrechte-lesen.sql read before restore
-- took them, on the tables of those names the database has now, to the
-- accounts still on the server; the account sync then finds each account as
-- it was before restore. Set by the caller: @db, @rechte.
DELIMITER //
BEGIN NOT ATOMIC
    FOR r IN (SELECT j.u, j.h, j.tabelle, j.rechte
              FROM JSON_TABLE(@rechte, '$[*]' COLUMNS (
                       u VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[0]',
                       h VARCHAR(300) CHARACTER SET utf8mb4 PATH '$[1]',
                       tabelle VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[2]',
                       rechte VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[3]')) j
              WHERE j.rechte REGEXP '^(Insert|Update|Delete)(,(Insert|Update|Delete))*$'
                AND EXISTS (SELECT 1 FROM information_schema.TABLES x
                            WHERE x.TABLE_SCHEMA = @db AND x.TABLE_NAME = j.tabelle)
                AND EXISTS (SELECT 1 FROM mysql.global_priv g
                            WHERE g.User = j.u AND g.Host = j.h)) DO
        EXECUTE IMMEDIATE CONCAT('GRANT ', REPLACE(r.rechte, ',', ', '), ' ON `',
                                 REPLACE(@db, '`', '``'), '`.`', REPLACE(r.tabelle, '`', '``'),
                                 '` TO ', QUOTE(r.u), '@', QUOTE(r.h));
    END FOR;
END //
DELIMITER ;
