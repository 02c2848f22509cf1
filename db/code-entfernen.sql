-- Drops every view, routine, trigger and event of a database, by the names
-- information_schema gives: nothing of it is run or read. Used on what a
-- restore loaded (whose code the schema makes again) and on the database it
-- replaces (triggers do not move with their tables). Prints one line for each
-- dropped object whose name the schema does not make: kind, name and stored
-- definer, separated by tabs.
-- With @behalten, the views and routines whose names the schema makes stay
-- (the schema's code replaces them at once, and a routine's grants go with
-- it when it is dropped).
-- Set by the caller: @db, the database; @ref, a database freshly made from
-- db/schema.sql; @drucken, whether to print; @behalten.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT CONCAT('`', REPLACE(@db, '`', '``'), '`');
    CREATE OR REPLACE TEMPORARY TABLE hv_weg (
        n INT AUTO_INCREMENT PRIMARY KEY, art VARCHAR(20), name TEXT CHARACTER SET utf8mb4,
        wer TEXT CHARACTER SET utf8mb4, schema_macht BOOL);
    INSERT INTO hv_weg (art, name, wer, schema_macht)
    SELECT 'VIEW', x.TABLE_NAME, x.DEFINER,
           EXISTS (SELECT 1 FROM information_schema.VIEWS y
                   WHERE y.TABLE_SCHEMA = @ref AND y.TABLE_NAME = x.TABLE_NAME)
    FROM information_schema.VIEWS x WHERE x.TABLE_SCHEMA = @db
    UNION ALL
    SELECT x.ROUTINE_TYPE, x.ROUTINE_NAME, x.DEFINER,
           EXISTS (SELECT 1 FROM information_schema.ROUTINES y
                   WHERE y.ROUTINE_SCHEMA = @ref AND y.ROUTINE_NAME = x.ROUTINE_NAME
                     AND y.ROUTINE_TYPE = x.ROUTINE_TYPE)
    FROM information_schema.ROUTINES x WHERE x.ROUTINE_SCHEMA = @db
    UNION ALL
    SELECT 'TRIGGER', x.TRIGGER_NAME, x.DEFINER,
           EXISTS (SELECT 1 FROM information_schema.TRIGGERS y
                   WHERE y.TRIGGER_SCHEMA = @ref AND y.TRIGGER_NAME = x.TRIGGER_NAME)
    FROM information_schema.TRIGGERS x WHERE x.TRIGGER_SCHEMA = @db
    UNION ALL
    SELECT 'EVENT', x.EVENT_NAME, x.DEFINER,
           EXISTS (SELECT 1 FROM information_schema.EVENTS y
                   WHERE y.EVENT_SCHEMA = @ref AND y.EVENT_NAME = x.EVENT_NAME)
    FROM information_schema.EVENTS x WHERE x.EVENT_SCHEMA = @db;
    FOR o IN (SELECT art, name FROM hv_weg
              WHERE NOT (@behalten AND schema_macht AND art IN ('VIEW', 'PROCEDURE', 'FUNCTION'))
              ORDER BY n) DO
        EXECUTE IMMEDIATE CONCAT('DROP ', o.art, ' IF EXISTS ', db, '.`',
                                 REPLACE(o.name, '`', '``'), '`');
    END FOR;
    SELECT art, name, wer FROM hv_weg
    WHERE @drucken AND NOT schema_macht ORDER BY art, name;
    DROP TEMPORARY TABLE hv_weg;
END //
DELIMITER ;
