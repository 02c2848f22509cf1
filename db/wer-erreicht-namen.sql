-- Whether an account or role other than root's may reach a database of the
-- name @name: the first grant whose database pattern the server matches to
-- it (mysql.db holds patterns, "_" and "%" wildcards unless escaped), or a
-- grant on a table, column or routine of exactly that database. One line,
-- "holder<TAB>pattern" (holder as "das Konto name@host" or "die Rolle
-- name"), or none when the name is free.
SELECT IF(x.Host = '', CONCAT('die Rolle ', x.User), CONCAT('das Konto ', x.User, '@', x.Host)),
       x.Db
FROM (SELECT d.User, d.Host, d.Db FROM mysql.db d WHERE @name LIKE d.Db ESCAPE '\\'
      UNION ALL SELECT t.User, t.Host, t.Db FROM mysql.tables_priv t WHERE t.Db = @name
      UNION ALL SELECT c.User, c.Host, c.Db FROM mysql.columns_priv c WHERE c.Db = @name
      UNION ALL SELECT p.User, p.Host, p.Db FROM mysql.procs_priv p WHERE p.Db = @name) x
LIMIT 1;
