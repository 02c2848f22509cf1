-- While restore has a database's code away, the accounts of this database
-- alone write nothing there: their INSERT, UPDATE and DELETE on its tables
-- go, their SELECT stays (the program reads the version row and tells why
-- it lets nobody in). The account sync gives each its whole right again once
-- the schema's code is made (after the swap, or by the next command's mend);
-- an account with rights elsewhere too is not this database's to change.
-- Reads only the privilege tables. Set by the caller: @db.
DELIMITER //
BEGIN NOT ATOMIC
    FOR g IN (
        SELECT CONCAT('REVOKE ', CONCAT_WS(', ', IF(FIND_IN_SET('Insert', t.Table_priv), 'INSERT', NULL),
                                           IF(FIND_IN_SET('Update', t.Table_priv), 'UPDATE', NULL),
                                           IF(FIND_IN_SET('Delete', t.Table_priv), 'DELETE', NULL)),
                      ' ON `', REPLACE(t.Db, '`', '``'), '`.`', REPLACE(t.Table_name, '`', '``'),
                      '` FROM ', QUOTE(t.User), '@', QUOTE(t.Host)) AS s
        FROM mysql.tables_priv t
        WHERE t.Db = @db
          AND (FIND_IN_SET('Insert', t.Table_priv) OR FIND_IN_SET('Update', t.Table_priv)
               OR FIND_IN_SET('Delete', t.Table_priv))
          AND harvelon_konten.eigen(@db, t.User, t.Host)) DO
        EXECUTE IMMEDIATE g.s;
    END FOR;
END //
DELIMITER ;
