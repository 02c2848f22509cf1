-- Which of the database names @laden, @alt and @referenz (those set) an
-- account or role other than root's may reach, as db/wer-erreicht-namen.sql asks it
-- of one name: one line with the name each, none when all are free. Asked
-- of all at once; db/wer-erreicht-namen.sql then names the grant.
SELECT x.n
FROM (SELECT @laden AS n UNION ALL SELECT @alt UNION ALL SELECT @referenz) x
WHERE EXISTS (SELECT 1 FROM mysql.db d WHERE x.n LIKE d.Db ESCAPE '\\')
   OR EXISTS (SELECT 1 FROM mysql.tables_priv t WHERE t.Db = x.n)
   OR EXISTS (SELECT 1 FROM mysql.columns_priv c WHERE c.Db = x.n)
   OR EXISTS (SELECT 1 FROM mysql.procs_priv p WHERE p.Db = x.n);
