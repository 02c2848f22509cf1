-- Run by restore in the session that swaps, right before it drops the
-- database's code and again right before the RENAME TABLE, so that a grant
-- given after the script's own checks is still found: who may now make or
-- replace objects in the database or in harvelon_konten (whose routines root
-- calls for every account sync), and who now reaches the loaded database or
-- the copy by a grant. One line each, then the session stops here with the
-- error "hv-sperre-" and @stufe; nothing when all is clear. Reads only the
-- privilege tables. Set by the caller: @name, @neu, @alt (NULL for none),
-- @stufe.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE gefunden TEXT CHARACTER SET utf8mb4 DEFAULT CONCAT_WS('\n',
        NULLIF(harvelon_konten.bauer(@name, TRUE), ''),
        NULLIF(harvelon_konten.bauer('harvelon_konten', TRUE), ''),
        (SELECT GROUP_CONCAT(DISTINCT CONCAT(IF(x.Host = '', CONCAT('Rolle ', x.User),
                                                CONCAT('Konto ', x.User, '@', x.Host)),
                                             ' hat ein Recht auf das Muster ', x.Db,
                                             ', das die Datenbank ', x.n, ' von restore erreicht.')
                             ORDER BY x.n, x.User, x.Host SEPARATOR '\n')
         FROM (SELECT n.n, d.User, d.Host, d.Db
               FROM (SELECT @neu AS n UNION ALL SELECT @alt) n
                   JOIN mysql.db d ON n.n LIKE d.Db ESCAPE '\\'
               UNION ALL
               SELECT t.Db, t.User, t.Host, t.Db FROM mysql.tables_priv t WHERE t.Db IN (@neu, @alt)
               UNION ALL
               SELECT p.Db, p.User, p.Host, p.Db FROM mysql.procs_priv p WHERE p.Db IN (@neu, @alt)
               UNION ALL
               SELECT c.Db, c.User, c.Host, c.Db FROM mysql.columns_priv c WHERE c.Db IN (@neu, @alt)) x));
    DECLARE meldung VARCHAR(100) DEFAULT CONCAT('hv-sperre-', @stufe);
    IF gefunden IS NOT NULL AND gefunden <> '' THEN
        SELECT gefunden;
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = meldung;
    END IF;
END //
DELIMITER ;
