-- Ends every other session whose database is @db, before root reads or
-- changes anything of it by name: the server keeps a session's rights on its
-- database until it changes database, so a session opened before a REVOKE
-- could still make or replace objects there that root would then run, and
-- no privilege table shows it. The server's administrators (root, and a
-- name whose every account holds SUPER) keep theirs: they hold every right
-- anyway. Waits until they are gone, then prints one
-- line for each; stops with a German refusal when one stays. Set by the
-- caller: @db.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE n INT DEFAULT 0;
    DECLARE sitzungen JSON DEFAULT (
        SELECT JSON_ARRAYAGG(JSON_ARRAY(p.ID, CONCAT(p.USER, '@', SUBSTRING_INDEX(p.HOST, ':', 1))))
        FROM information_schema.PROCESSLIST p
        WHERE p.DB = @db AND p.ID <> CONNECTION_ID() AND p.COMMAND <> 'Daemon'
          AND NOT (EXISTS (SELECT 1 FROM mysql.user a WHERE a.User = p.USER AND a.Super_priv = 'Y')
                   AND NOT EXISTS (SELECT 1 FROM mysql.user a
                                   WHERE a.User = p.USER AND a.Super_priv <> 'Y')));
    FOR s IN (SELECT j.id FROM JSON_TABLE(IFNULL(sitzungen, '[]'), '$[*]'
                                          COLUMNS (id BIGINT UNSIGNED PATH '$[0]')) j) DO
        BEGIN
            -- Ended meanwhile.
            DECLARE CONTINUE HANDLER FOR 1094 BEGIN END;
            KILL CONNECTION s.id;
        END;
    END FOR;
    WHILE n < 600 AND EXISTS (
            SELECT 1 FROM information_schema.PROCESSLIST p
            JOIN JSON_TABLE(IFNULL(sitzungen, '[]'), '$[*]' COLUMNS (id BIGINT UNSIGNED PATH '$[0]')) j
                ON j.id = p.ID) DO
        DO SLEEP(0.1);
        SET n = n + 1;
    END WHILE;
    IF n = 600 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'Eine Sitzung in der Datenbank ließ sich nicht beenden; nichts geändert. Bitte den Befehl noch einmal aufrufen.';
    END IF;
    SELECT CONCAT('Die Sitzung ', j.id, ' von ', j.wer, ' in ', @db, ' ist beendet: eine Sitzung ',
                  'behält ihre Rechte auf ihre Datenbank, bis sie die Datenbank wechselt, auch ',
                  'über ein REVOKE hinaus.')
    FROM JSON_TABLE(IFNULL(sitzungen, '[]'), '$[*]'
                    COLUMNS (id BIGINT UNSIGNED PATH '$[0]',
                             wer TEXT CHARACTER SET utf8mb4 PATH '$[1]')) j
    ORDER BY j.id;
END //
DELIMITER ;
