-- The tables of the schema that a restored file did not make as tables: one
-- made as something else (a view, a sequence), and one missing: any of them
-- in a file of this version (@alle), person and rolle in a file of any. And
-- every table of the file named like one of the schema's views ("tabelle"),
-- which would stand in the way of the view. Name and kind ("fehlt" for a
-- missing one), one line each. Reads information_schema only. Set by the
-- caller: @db, the loaded database; @ref, a database freshly made from
-- db/schema.sql; @alle.
SELECT x.n, x.k
FROM (SELECT r.TABLE_NAME AS n, IFNULL(t.TABLE_TYPE, 'fehlt') AS k
      FROM information_schema.TABLES r
          LEFT JOIN information_schema.TABLES t
              ON t.TABLE_SCHEMA = @db AND t.TABLE_NAME = r.TABLE_NAME
      WHERE r.TABLE_SCHEMA = @ref AND r.TABLE_TYPE = 'BASE TABLE'
        AND (t.TABLE_TYPE <> 'BASE TABLE'
             OR (t.TABLE_NAME IS NULL AND (@alle OR r.TABLE_NAME IN ('person', 'rolle'))))
      UNION ALL
      SELECT t.TABLE_NAME, 'tabelle'
      FROM information_schema.TABLES t
          JOIN information_schema.VIEWS r
              ON r.TABLE_SCHEMA = @ref AND r.TABLE_NAME = t.TABLE_NAME
      WHERE t.TABLE_SCHEMA = @db AND t.TABLE_TYPE <> 'VIEW') x
ORDER BY x.n;
