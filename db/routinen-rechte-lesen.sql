-- The grants on the routines of a database, as a JSON array of
-- [user, host, type, name, privileges] (GRANT OPTION left out): read before
-- the routines are dropped, which takes their grants with them. Reads only
-- the privilege tables. Set by the caller: @db.
SELECT IFNULL(JSON_ARRAYAGG(JSON_ARRAY(p.User, p.Host, p.Routine_type, p.Routine_name,
                                       TRIM(BOTH ',' FROM REPLACE(CONCAT(',', p.Proc_priv, ','),
                                                                  ',Grant,', ',')))), '[]')
FROM mysql.procs_priv p
WHERE p.Db = @db AND p.Proc_priv NOT IN ('', 'Grant');
