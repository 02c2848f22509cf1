-- Member databases whose views, routines and triggers of a name the schema
-- makes are not the schema's own: missing, or with another body, definer or
-- SQL SECURITY than in a database made from db/schema.sql (the database's
-- name read as the reference's). One line each, with the command that makes
-- them the schema's again, its words for one object or several. Reads
-- information_schema only.
-- Set by the caller: @db, the database (NULL: every member database, one
-- with tables or views person and rolle); @ref, a database freshly made from
-- db/schema.sql; @ohne, a JSON array of databases left out (restore's own).
SELECT IF(COUNT(*) > 1,
          CONCAT('In der Datenbank ', a.db, ' sind ', GROUP_CONCAT(a.name ORDER BY a.name SEPARATOR ', '),
                 ' nicht die des Schemas dieses Programms; scripts/db-server upgrade ', a.db,
                 ' macht sie wieder zu seinen.'),
          -- One: its article and pronoun by its kind (die Sicht, der Trigger, das Ereignis).
          CONCAT('In der Datenbank ', a.db, ' ist ', MIN(a.name), ' nicht ',
                 ELT(FIELD(SUBSTRING_INDEX(MIN(a.name), ' ', 1), 'Trigger', 'Ereignis') + 1,
                     'die', 'der', 'das'),
                 ' des Schemas dieses Programms; scripts/db-server upgrade ', a.db, ' macht ',
                 ELT(FIELD(SUBSTRING_INDEX(MIN(a.name), ' ', 1), 'Trigger', 'Ereignis') + 1,
                     'sie', 'ihn', 'es'),
                 ' wieder zu ',
                 ELT(FIELD(SUBSTRING_INDEX(MIN(a.name), ' ', 1), 'Trigger', 'Ereignis') + 1,
                     'seiner', 'seinem', 'seinem'),
                 '.'))
FROM (SELECT s.SCHEMA_NAME AS db, CONCAT(IF(r.ROUTINE_TYPE = 'PROCEDURE', 'Prozedur ', 'Funktion '), r.ROUTINE_NAME) AS name
      FROM information_schema.SCHEMATA s
          JOIN information_schema.ROUTINES r ON r.ROUTINE_SCHEMA = @ref
          LEFT JOIN information_schema.ROUTINES x
              ON x.ROUTINE_SCHEMA = s.SCHEMA_NAME AND x.ROUTINE_NAME = r.ROUTINE_NAME
                 AND x.ROUTINE_TYPE = r.ROUTINE_TYPE
      WHERE NOT (x.ROUTINE_NAME IS NOT NULL
                 AND x.ROUTINE_DEFINITION <=> REPLACE(r.ROUTINE_DEFINITION, @ref, s.SCHEMA_NAME)
                 AND x.SECURITY_TYPE = r.SECURITY_TYPE
                 AND (x.DEFINER = r.DEFINER OR harvelon_konten.definer_verwalter(x.DEFINER)))
      UNION ALL
      SELECT s.SCHEMA_NAME, CONCAT('Sicht ', r.TABLE_NAME)
      FROM information_schema.SCHEMATA s
          JOIN information_schema.VIEWS r ON r.TABLE_SCHEMA = @ref
          LEFT JOIN information_schema.VIEWS x
              ON x.TABLE_SCHEMA = s.SCHEMA_NAME AND x.TABLE_NAME = r.TABLE_NAME
      WHERE NOT (x.TABLE_NAME IS NOT NULL
                 AND x.VIEW_DEFINITION <=> REPLACE(r.VIEW_DEFINITION, @ref, s.SCHEMA_NAME)
                 AND x.SECURITY_TYPE = r.SECURITY_TYPE
                 AND (x.DEFINER = r.DEFINER OR harvelon_konten.definer_verwalter(x.DEFINER)))
      UNION ALL
      SELECT s.SCHEMA_NAME, CONCAT('Trigger ', r.TRIGGER_NAME)
      FROM information_schema.SCHEMATA s
          JOIN information_schema.TRIGGERS r ON r.TRIGGER_SCHEMA = @ref
          LEFT JOIN information_schema.TRIGGERS x
              ON x.TRIGGER_SCHEMA = s.SCHEMA_NAME AND x.TRIGGER_NAME = r.TRIGGER_NAME
      WHERE NOT (x.TRIGGER_NAME IS NOT NULL
                 AND x.ACTION_STATEMENT <=> REPLACE(r.ACTION_STATEMENT, @ref, s.SCHEMA_NAME)
                 AND x.ACTION_TIMING = r.ACTION_TIMING
                 AND x.EVENT_MANIPULATION = r.EVENT_MANIPULATION
                 AND x.EVENT_OBJECT_TABLE = r.EVENT_OBJECT_TABLE
                 AND (x.DEFINER = r.DEFINER OR harvelon_konten.definer_verwalter(x.DEFINER)))
      UNION ALL
      SELECT s.SCHEMA_NAME, CONCAT('Ereignis ', r.EVENT_NAME)
      FROM information_schema.SCHEMATA s
          JOIN information_schema.EVENTS r ON r.EVENT_SCHEMA = @ref
          LEFT JOIN information_schema.EVENTS x
              ON x.EVENT_SCHEMA = s.SCHEMA_NAME AND x.EVENT_NAME = r.EVENT_NAME
      WHERE NOT (x.EVENT_NAME IS NOT NULL
                 AND x.EVENT_DEFINITION <=> REPLACE(r.EVENT_DEFINITION, @ref, s.SCHEMA_NAME)
                 AND (x.DEFINER = r.DEFINER OR harvelon_konten.definer_verwalter(x.DEFINER)))) a
WHERE (@db IS NULL OR a.db = @db) AND a.db <> @ref
  AND NOT IFNULL(JSON_CONTAINS(@ohne, JSON_QUOTE(a.db)), FALSE)
  AND (SELECT COUNT(*) FROM information_schema.TABLES t
       WHERE t.TABLE_SCHEMA = a.db AND t.TABLE_NAME IN ('person', 'rolle')) = 2
GROUP BY a.db
ORDER BY a.db;
