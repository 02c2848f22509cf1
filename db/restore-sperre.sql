-- Run by restore in the session that swaps, right before it drops the
-- database's code and again right before the RENAME TABLE, so that a grant
-- given after the script's own checks is still found: who may now make or
-- replace objects in the database or in harvelon_konten (whose routines root
-- calls for every account sync), and who now reaches the loaded database or
-- the copy by a grant. One line each, then the session stops here with the
-- error "hv-sperre-" and @stufe; nothing when all is clear. Reads only the
-- privilege tables. Set by the caller: @name, @erreicht (the lines of the
-- grants that reach the loaded database or the copy, which
-- db/wer-erreicht-namen.sql found right before in this session; "" for
-- none), @stufe.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE gefunden TEXT CHARACTER SET utf8mb4 DEFAULT CONCAT_WS('\n',
        NULLIF(harvelon_konten.bauer(@name, TRUE), ''),
        NULLIF(harvelon_konten.bauer('harvelon_konten', TRUE), ''),
        NULLIF(@erreicht, ''));
    DECLARE meldung VARCHAR(100) DEFAULT CONCAT('hv-sperre-', @stufe);
    IF gefunden IS NOT NULL AND gefunden <> '' THEN
        SELECT gefunden;
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = meldung;
    END IF;
END //
DELIMITER ;
