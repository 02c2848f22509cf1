-- Tables whose files lie outside the server's data folder (made with DATA
-- DIRECTORY or INDEX DIRECTORY before the server ignored them): after a
-- restore or a start such a table may be gone. One line each, with the
-- statement that brings it in; none when every table is inside. Reads only
-- information_schema. Set by the caller: @db, the database (NULL: every one
-- but the server's own); @ohne, a JSON array of databases left out
-- (restore's own, which its leftovers' text names).
SELECT CONCAT('Die Tabelle ', t.TABLE_SCHEMA, '.', t.TABLE_NAME, ' liegt nicht im Datenordner ',
              'des Servers (', TRIM(t.CREATE_OPTIONS), '); der Verwalter holt sie herein mit: ',
              'ALTER TABLE `', REPLACE(t.TABLE_SCHEMA, '`', '``'), '`.`',
              REPLACE(t.TABLE_NAME, '`', '``'), '` FORCE, ALGORITHM=COPY;')
FROM information_schema.TABLES t
WHERE (@db IS NULL OR t.TABLE_SCHEMA = @db)
  AND t.TABLE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys')
  AND NOT IFNULL(JSON_CONTAINS(@ohne, JSON_QUOTE(t.TABLE_SCHEMA)), FALSE)
  AND t.TABLE_TYPE = 'BASE TABLE'
  AND (t.CREATE_OPTIONS LIKE '%DATA DIRECTORY=%' OR t.CREATE_OPTIONS LIKE '%INDEX DIRECTORY=%')
ORDER BY t.TABLE_SCHEMA, t.TABLE_NAME;
