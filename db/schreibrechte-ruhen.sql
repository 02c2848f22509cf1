-- While restore has a database's code away, no trigger guards its rows: the
-- accounts of the database alone write nothing there. Takes the grants that
-- db/schreibrechte-lesen.sql read (@rechte); their SELECT stays, so the
-- program reads the version row and says why it lets nobody in. Set by the
-- caller: @db, @rechte.
DELIMITER //
BEGIN NOT ATOMIC
    FOR r IN (SELECT j.u, j.h, j.tabelle, j.rechte
              FROM JSON_TABLE(@rechte, '$[*]' COLUMNS (
                       u VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[0]',
                       h VARCHAR(300) CHARACTER SET utf8mb4 PATH '$[1]',
                       tabelle VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[2]',
                       rechte VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[3]')) j
              WHERE j.rechte REGEXP '^(Insert|Update|Delete)(,(Insert|Update|Delete))*$') DO
        EXECUTE IMMEDIATE CONCAT('REVOKE ', REPLACE(r.rechte, ',', ', '), ' ON `',
                                 REPLACE(@db, '`', '``'), '`.`', REPLACE(r.tabelle, '`', '``'),
                                 '` FROM ', QUOTE(r.u), '@', QUOTE(r.h));
    END FOR;
END //
DELIMITER ;
