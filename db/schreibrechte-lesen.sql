-- The INSERT, UPDATE and DELETE that the accounts of a database alone hold on
-- its tables, as a JSON array of [user, host, table, privileges]: read before
-- restore takes them while the database's code is away, and kept to be
-- given back (db/schreibrechte.sql). An account with rights elsewhere too is
-- not this database's to change. Reads only the privilege tables.
-- Set by the caller: @db.
SELECT IFNULL(JSON_ARRAYAGG(JSON_ARRAY(t.User, t.Host, t.Table_name,
                                       CONCAT_WS(',', IF(FIND_IN_SET('Insert', t.Table_priv), 'Insert', NULL),
                                                 IF(FIND_IN_SET('Update', t.Table_priv), 'Update', NULL),
                                                 IF(FIND_IN_SET('Delete', t.Table_priv), 'Delete', NULL)))), '[]')
FROM mysql.tables_priv t
WHERE t.Db = @db
  AND (FIND_IN_SET('Insert', t.Table_priv) OR FIND_IN_SET('Update', t.Table_priv)
       OR FIND_IN_SET('Delete', t.Table_priv))
  AND harvelon_konten.eigen(@db, t.User, t.Host);
