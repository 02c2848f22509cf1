-- The older version's roles LESEN, SCHREIBEN and ERWEITERT, once they reach
-- no database: no account keeps one as its default role, and they go (with
-- them every account's grant of them). Nothing is set by the caller.
DELIMITER //
BEGIN NOT ATOMIC
    FOR a IN (SELECT CONCAT(QUOTE(m.User), '@', QUOTE(m.Host)) AS k FROM mysql.roles_mapping m
              WHERE m.Role IN ('LESEN', 'SCHREIBEN', 'ERWEITERT') AND m.Host <> '') DO
        EXECUTE IMMEDIATE CONCAT('SET DEFAULT ROLE NONE FOR ', a.k);
    END FOR;
END //
DELIMITER ;
DROP ROLE IF EXISTS LESEN, SCHREIBEN, ERWEITERT;
