-- While restore has a database's code away, no trigger guards its rows: the
-- accounts of the database alone write nothing there. With @geben = 0 this
-- takes the grants that db/schreibrechte-lesen.sql read (@rechte), their
-- SELECT staying, so the program reads the version row and says why it lets
-- nobody in; with @geben = 1 it gives them back once the code is made, on
-- the tables of those names the database has then, to the accounts still on
-- the server, before the account sync finds each as it was.
-- Set by the caller: @db, @rechte, @geben.
DELIMITER //
BEGIN NOT ATOMIC
    FOR r IN (SELECT j.u, j.h, j.tabelle, j.rechte
              FROM JSON_TABLE(@rechte, '$[*]' COLUMNS (
                       u VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[0]',
                       h VARCHAR(300) CHARACTER SET utf8mb4 PATH '$[1]',
                       tabelle VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[2]',
                       rechte VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[3]')) j
              WHERE j.rechte REGEXP '^(Insert|Update|Delete)(,(Insert|Update|Delete))*$'
                AND (@geben = 0
                     OR (EXISTS (SELECT 1 FROM information_schema.TABLES x
                                 WHERE x.TABLE_SCHEMA = @db AND x.TABLE_NAME = j.tabelle)
                         AND EXISTS (SELECT 1 FROM mysql.global_priv g
                                     WHERE g.User = j.u AND g.Host = j.h)))) DO
        EXECUTE IMMEDIATE CONCAT(IF(@geben = 1, 'GRANT ', 'REVOKE '), REPLACE(r.rechte, ',', ', '),
                                 ' ON `', REPLACE(@db, '`', '``'), '`.`',
                                 REPLACE(r.tabelle, '`', '``'), '`',
                                 IF(@geben = 1, ' TO ', ' FROM '), QUOTE(r.u), '@', QUOTE(r.h));
    END FOR;
END //
DELIMITER ;
