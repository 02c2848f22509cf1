-- The loading account @konto of restore can no longer log in, and a session
-- of it that is still open is ended; one that ended meanwhile is no error.
DELIMITER //
BEGIN NOT ATOMIC
    EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ', QUOTE(@konto), '@''127.0.0.1''');
    FOR s IN (SELECT ID FROM information_schema.PROCESSLIST WHERE USER = @konto) DO
        BEGIN
            DECLARE CONTINUE HANDLER FOR 1094 BEGIN END;
            KILL CONNECTION s.ID;
        END;
    END FOR;
END //
DELIMITER ;
