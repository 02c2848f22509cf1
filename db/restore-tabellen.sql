-- The tables of the schema that a restored file did not make as tables: one
-- made as something else (a view, a sequence), and one missing: any of them
-- in a file of this version (@alle), person and rolle in a file of any.
-- Name and kind ("fehlt" for a missing one), one line each. Reads
-- information_schema only. Set by the caller: @db, the loaded database;
-- @ref, a database freshly made from db/schema.sql; @alle.
SELECT r.TABLE_NAME, IFNULL(t.TABLE_TYPE, 'fehlt')
FROM information_schema.TABLES r
    LEFT JOIN information_schema.TABLES t
        ON t.TABLE_SCHEMA = @db AND t.TABLE_NAME = r.TABLE_NAME
WHERE r.TABLE_SCHEMA = @ref AND r.TABLE_TYPE = 'BASE TABLE'
  AND (t.TABLE_TYPE <> 'BASE TABLE'
       OR (t.TABLE_NAME IS NULL AND (@alle OR r.TABLE_NAME IN ('person', 'rolle'))))
ORDER BY r.TABLE_NAME;
