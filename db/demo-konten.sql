-- The demo accounts hold nothing on the whole server, no role, and nothing
-- on a database that is not a demo database; whatever an older set-up or
-- somebody gave them there is taken, and said. Only the accounts the scripts
-- made are demo accounts: a demo name with the password of settings.env,
-- which stands in the repository. A club's account that merely has such a
-- name ("verwalter") has a password of its own and is left alone.
-- Set by the caller: @demo, a JSON array of [name, password] pairs;
-- @demo_dbs, a JSON array of the demo databases' names and grant patterns;
-- @grenze, the connection limit.
DELIMITER //
BEGIN NOT ATOMIC
    CREATE OR REPLACE TEMPORARY TABLE hv_demo AS
        SELECT g.User, g.Host FROM mysql.global_priv g
            JOIN JSON_TABLE(@demo, '$[*]' COLUMNS (
                     name VARCHAR(128) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[0]',
                     pw VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[1]')) j
                ON g.User = j.name
        WHERE JSON_VALUE(g.Priv, '$.plugin') = 'mysql_native_password'
          AND JSON_VALUE(g.Priv, '$.authentication_string') = PASSWORD(j.pw);
    CREATE OR REPLACE TEMPORARY TABLE hv_demo_weg AS
        SELECT CONCAT(QUOTE(x.User), '@', QUOTE(x.Host)) AS k, CONCAT(x.User, '@', x.Host) AS zeige,
               x.Db AS db, x.rolle, x.s
        FROM (SELECT g.User, g.Host, '' AS Db, 0 AS rolle,
                     CONCAT('REVOKE ', w.was, ' ON *.* FROM ', QUOTE(g.User), '@', QUOTE(g.Host)) AS s
              FROM mysql.global_priv g, (SELECT 'ALL PRIVILEGES' AS was UNION ALL SELECT 'GRANT OPTION') w
              WHERE IFNULL(JSON_VALUE(g.Priv, '$.access'), '0') <> '0'
              UNION ALL
              SELECT m.User, m.Host, '', 1, CONCAT('REVOKE `', REPLACE(m.Role, '`', '``'),
                                                   '` FROM ', QUOTE(m.User), '@', QUOTE(m.Host))
              FROM mysql.roles_mapping m WHERE m.Host <> ''
              UNION ALL
              SELECT d.User, d.Host, d.Db, 0, CONCAT('REVOKE ALL PRIVILEGES ON `',
                     REPLACE(d.Db, '`', '``'), '`.* FROM ', QUOTE(d.User), '@', QUOTE(d.Host))
              FROM mysql.db d WHERE NOT JSON_CONTAINS(@demo_dbs, JSON_QUOTE(d.Db))
              UNION ALL
              SELECT t.User, t.Host, t.Db, 0, CONCAT('REVOKE ALL PRIVILEGES ON `',
                     REPLACE(t.Db, '`', '``'), '`.`', REPLACE(t.Table_name, '`', '``'),
                     '` FROM ', QUOTE(t.User), '@', QUOTE(t.Host))
              FROM mysql.tables_priv t WHERE NOT JSON_CONTAINS(@demo_dbs, JSON_QUOTE(t.Db))
              UNION ALL
              SELECT p.User, p.Host, p.Db, 0, CONCAT('REVOKE ALL PRIVILEGES ON ', p.Routine_type, ' `',
                     REPLACE(p.Db, '`', '``'), '`.`', REPLACE(p.Routine_name, '`', '``'),
                     '` FROM ', QUOTE(p.User), '@', QUOTE(p.Host))
              FROM mysql.procs_priv p WHERE NOT JSON_CONTAINS(@demo_dbs, JSON_QUOTE(p.Db))) x
        WHERE EXISTS (SELECT 1 FROM hv_demo o WHERE o.User = x.User AND o.Host = x.Host);
    FOR a IN (SELECT s FROM hv_demo_weg) DO
        BEGIN
            -- A load beside this one may have taken it a moment ago.
            DECLARE CONTINUE HANDLER FOR 1141, 1147, 1403 BEGIN END;
            EXECUTE IMMEDIATE a.s;
        END;
    END FOR;
    FOR a IN (SELECT DISTINCT k FROM hv_demo_weg WHERE rolle = 1) DO
        EXECUTE IMMEDIATE CONCAT('SET DEFAULT ROLE NONE FOR ', a.k);
    END FOR;
    SELECT DISTINCT IF(db = '',
        CONCAT('Das Demokonto ', zeige, ' hatte Rechte auf dem ganzen Server oder eine Rolle; ',
               'sie sind ihm genommen.'),
        CONCAT('Das Demokonto ', zeige, ' hatte Rechte auf der Datenbank ', db,
               ', die keine Demo-Datenbank ist; sie sind ihm genommen.'))
        FROM hv_demo_weg ORDER BY 1;
    DROP TEMPORARY TABLE hv_demo_weg;
    FOR a IN (SELECT CONCAT(QUOTE(g.User), '@', QUOTE(g.Host)) AS k FROM mysql.global_priv g
              WHERE EXISTS (SELECT 1 FROM hv_demo o WHERE o.User = g.User AND o.Host = g.Host)
                AND CAST(IFNULL(JSON_VALUE(g.Priv, '$.max_user_connections'), '0') AS SIGNED)
                    NOT BETWEEN 1 AND @grenze) DO
        EXECUTE IMMEDIATE CONCAT('ALTER USER ', a.k, ' WITH MAX_USER_CONNECTIONS ', @grenze);
    END FOR;
    -- With @db set, the demo accounts get their rights on that demo database.
    -- A demo name that is somebody else's account gets nothing there.
    IF @db IS NOT NULL THEN
        FOR a IN (SELECT j.name, j.recht,
                         EXISTS (SELECT 1 FROM hv_demo o
                                 WHERE o.User = j.name AND o.Host = '%') AS unser
                  FROM JSON_TABLE(@demo, '$[*]' COLUMNS (
                           name VARCHAR(128) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[0]',
                           recht VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin
                               PATH '$[2]')) j) DO
            IF a.unser THEN
                CALL harvelon_konten.konto_recht(harvelon_konten.stand(), @db, a.name, '%',
                                                 a.recht);
            ELSE
                SELECT CONCAT('Das Konto ', a.name, '@% ist nicht das Demokonto (es hat ein ',
                              'eigenes Passwort) und erhält in ', @db, ' kein Recht.');
            END IF;
        END FOR;
    END IF;
    DROP TEMPORARY TABLE hv_demo;
END //
DELIMITER ;
