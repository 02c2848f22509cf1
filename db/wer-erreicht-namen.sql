-- Which grants of an account or role other than root's reach a database of
-- one of the names in @namen (a JSON array of names): a grant whose database
-- pattern the server matches to the name (mysql.db holds patterns, "_" and
-- "%" wildcards unless escaped), or a grant on a table, column or routine of
-- exactly that database. One line each, by name, holder and pattern: name,
-- kind ("Konto" or "Rolle"), holder ("name@host", a role's name alone),
-- pattern; none when every name is free. Names are compared without regard
-- to case, as a server with lower_case_table_names compares them: never
-- fewer grants than the server lets reach the name.
WITH n AS (SELECT j.name
           FROM JSON_TABLE(@namen, '$[*]' COLUMNS (
                    name VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci PATH '$')) j),
     g AS (SELECT n.name, d.User, d.Host, d.Db FROM n JOIN mysql.db d ON n.name LIKE d.Db ESCAPE '\\'
           UNION ALL
           SELECT n.name, t.User, t.Host, t.Db FROM n JOIN mysql.tables_priv t ON t.Db = n.name
           UNION ALL
           SELECT n.name, c.User, c.Host, c.Db FROM n JOIN mysql.columns_priv c ON c.Db = n.name
           UNION ALL
           SELECT n.name, p.User, p.Host, p.Db FROM n JOIN mysql.procs_priv p ON p.Db = n.name)
SELECT g.name, IF(g.Host = '', 'Rolle', 'Konto') AS kind,
       IF(g.Host = '', g.User, CONCAT(g.User, '@', g.Host)) AS holder, g.Db AS pattern
FROM g
GROUP BY g.name, g.User, g.Host, g.Db
ORDER BY g.name, g.User, g.Host, g.Db;
