-- Closes the server as a production install is closed: root only over the
-- socket (as the system's root), no anonymous accounts, no root from another
-- host, no grants to PUBLIC. Safe to run again: root's row is only changed
-- where it is not so already, since every start would otherwise stamp it
-- anew. Nothing is set by the caller.
DELIMITER //
BEGIN NOT ATOMIC
    IF NOT EXISTS (SELECT 1 FROM mysql.global_priv
                   WHERE User = 'root' AND Host = 'localhost'
                     AND JSON_VALUE(Priv, '$.plugin') = 'unix_socket'
                     AND NOT JSON_EXISTS(Priv, '$.auth_or')) THEN
        ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket;
    END IF;
END //
DELIMITER ;
DELETE FROM mysql.global_priv WHERE User = '' OR (User = 'root' AND Host <> 'localhost');
DELETE FROM mysql.db WHERE User IN ('', 'PUBLIC');
DELETE FROM mysql.tables_priv WHERE User IN ('', 'PUBLIC');
DELETE FROM mysql.procs_priv WHERE User IN ('', 'PUBLIC');
DELETE FROM mysql.proxies_priv WHERE User = '' OR (User = 'root' AND Host <> 'localhost');
FLUSH PRIVILEGES;
