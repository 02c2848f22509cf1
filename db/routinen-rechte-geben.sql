-- Gives back the grants that db/routinen-rechte-lesen.sql read, on the
-- routines of those names that the database has now (the schema's, made
-- again), to the accounts and roles still on the server.
-- Set by the caller: @db; @rechte, what routinen-rechte-lesen.sql read.
DELIMITER //
BEGIN NOT ATOMIC
    FOR r IN (SELECT j.u, j.h, j.typ, j.name, j.rechte
              FROM JSON_TABLE(@rechte, '$[*]' COLUMNS (
                       u VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[0]',
                       h VARCHAR(300) CHARACTER SET utf8mb4 PATH '$[1]',
                       typ VARCHAR(20) CHARACTER SET utf8mb4 PATH '$[2]',
                       name VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[3]',
                       rechte VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[4]')) j
              WHERE j.typ IN ('PROCEDURE', 'FUNCTION')
                AND j.rechte REGEXP '^(Execute|Alter Routine)(,(Execute|Alter Routine))*$'
                AND EXISTS (SELECT 1 FROM information_schema.ROUTINES x
                            WHERE x.ROUTINE_SCHEMA = @db AND x.ROUTINE_NAME = j.name
                              AND x.ROUTINE_TYPE = j.typ)
                AND EXISTS (SELECT 1 FROM mysql.global_priv g
                            WHERE g.User = j.u AND g.Host = j.h)) DO
        EXECUTE IMMEDIATE CONCAT('GRANT ', REPLACE(r.rechte, ',', ', '), ' ON ', r.typ, ' `',
                                 REPLACE(@db, '`', '``'), '`.`', REPLACE(r.name, '`', '``'),
                                 '` TO ', QUOTE(r.u), IF(r.h = '', '', CONCAT('@', QUOTE(r.h))));
    END FOR;
END //
DELIMITER ;
