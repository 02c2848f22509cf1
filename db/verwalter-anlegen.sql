-- The administrator's account over TCP, from anywhere and from localhost:
-- every right on the server with the grant option, but FILE, and a
-- connection limit of its own. CREATE USER takes its name and password as
-- literals only, so the statements are made here with QUOTE.
-- Set by the caller: @konto, the account's name; @passwort, its password.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE konto TEXT CHARACTER SET utf8mb4 DEFAULT QUOTE(@konto);
    DECLARE passwort TEXT CHARACTER SET utf8mb4 DEFAULT QUOTE(@passwort);
    EXECUTE IMMEDIATE CONCAT('CREATE USER ', konto, '@''%'' IDENTIFIED BY ', passwort,
                             ' WITH MAX_USER_CONNECTIONS 100');
    EXECUTE IMMEDIATE CONCAT('CREATE USER ', konto, '@''localhost'' IDENTIFIED BY ', passwort,
                             ' WITH MAX_USER_CONNECTIONS 100');
    EXECUTE IMMEDIATE CONCAT('GRANT ALL ON *.* TO ', konto, '@''%'' WITH GRANT OPTION');
    EXECUTE IMMEDIATE CONCAT('GRANT ALL ON *.* TO ', konto, '@''localhost'' WITH GRANT OPTION');
    EXECUTE IMMEDIATE CONCAT('REVOKE FILE ON *.* FROM ', konto, '@''%''');
    EXECUTE IMMEDIATE CONCAT('REVOKE FILE ON *.* FROM ', konto, '@''localhost''');
END //
DELIMITER ;
