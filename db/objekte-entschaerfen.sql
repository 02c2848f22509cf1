-- The routines, views, triggers and events of a member database that the
-- schema does not make (a copy from another server, an older version, an
-- account's own) run with the rights of their definer, which may be root.
-- Each is named with its definer; none is left running with more than an
-- ordinary account's rights: a routine or view runs with its caller's rights
-- from now on, a trigger or event whose definer is not an account of this
-- database alone goes (the trigger's statement is printed, to be made again
-- after a look) or stops. Each keeps its definer: root's ALTER would make
-- it root's. Reads only information_schema and the privilege tables.
-- Set by the caller: @db, the database; @ref, a database freshly made from
-- db/schema.sql.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT CONCAT('`', REPLACE(@db, '`', '``'), '`');
    DECLARE anweisung TEXT CHARACTER SET utf8mb4;
    CREATE OR REPLACE TEMPORARY TABLE hv_notiz (
        n INT AUTO_INCREMENT PRIMARY KEY, text TEXT CHARACTER SET utf8mb4);
    FOR r IN (SELECT x.ROUTINE_TYPE AS typ, x.ROUTINE_NAME AS name, x.DEFINER AS wer,
                     x.SECURITY_TYPE AS sicherheit
              FROM information_schema.ROUTINES x
              WHERE x.ROUTINE_SCHEMA = @db
                AND NOT EXISTS (SELECT 1 FROM information_schema.ROUTINES y
                                WHERE y.ROUTINE_SCHEMA = @ref AND y.ROUTINE_NAME = x.ROUTINE_NAME
                                  AND y.ROUTINE_TYPE = x.ROUTINE_TYPE)
              ORDER BY x.ROUTINE_TYPE, x.ROUTINE_NAME) DO
        IF r.sicherheit = 'DEFINER' THEN
            EXECUTE IMMEDIATE CONCAT('ALTER ', r.typ, ' ', db, '.`', REPLACE(r.name, '`', '``'),
                                     '` SQL SECURITY INVOKER');
        END IF;
        INSERT INTO hv_notiz (text) VALUES (CONCAT(
            IF(r.typ = 'PROCEDURE', 'Prozedur ', 'Funktion '), r.name, ' (von ', r.wer,
            ') macht das Schema nicht; sie läuft ',
            IF(r.sicherheit = 'DEFINER', 'jetzt ', ''), 'mit den Rechten ihres Aufrufers.'));
    END FOR;
    FOR v IN (SELECT x.TABLE_NAME AS name, x.DEFINER AS wer, x.SECURITY_TYPE AS sicherheit,
                     x.VIEW_DEFINITION AS def
              FROM information_schema.VIEWS x
              WHERE x.TABLE_SCHEMA = @db
                AND NOT EXISTS (SELECT 1 FROM information_schema.VIEWS y
                                WHERE y.TABLE_SCHEMA = @ref AND y.TABLE_NAME = x.TABLE_NAME)
              ORDER BY x.TABLE_NAME) DO
        IF v.sicherheit = 'DEFINER' THEN
            SET anweisung = CONCAT('ALTER DEFINER = ', harvelon_konten.definer_wer(v.wer),
                                   ' SQL SECURITY INVOKER VIEW ', db, '.`',
                                   REPLACE(v.name, '`', '``'), '` AS ', v.def);
            EXECUTE IMMEDIATE anweisung;
        END IF;
        INSERT INTO hv_notiz (text) VALUES (CONCAT(
            'Sicht ', v.name, ' (von ', v.wer, ') macht das Schema nicht; sie liest ',
            IF(v.sicherheit = 'DEFINER', 'jetzt ', ''), 'mit den Rechten ihres Lesers.'));
    END FOR;
    FOR t IN (SELECT x.TRIGGER_NAME AS name, x.EVENT_OBJECT_TABLE AS tabelle, x.DEFINER AS wer,
                     CONCAT('CREATE TRIGGER `', REPLACE(x.TRIGGER_NAME, '`', '``'), '` ',
                            x.ACTION_TIMING, ' ', x.EVENT_MANIPULATION, ' ON `',
                            REPLACE(x.EVENT_OBJECT_TABLE, '`', '``'), '` FOR EACH ROW ',
                            x.ACTION_STATEMENT) AS anweisung,
                     harvelon_konten.definer_eigen(@db, x.DEFINER) AS eigen
              FROM information_schema.TRIGGERS x
              WHERE x.TRIGGER_SCHEMA = @db
                AND NOT EXISTS (SELECT 1 FROM information_schema.TRIGGERS y
                                WHERE y.TRIGGER_SCHEMA = @ref AND y.TRIGGER_NAME = x.TRIGGER_NAME)
              ORDER BY x.EVENT_OBJECT_TABLE, x.TRIGGER_NAME) DO
        IF t.eigen THEN
            INSERT INTO hv_notiz (text) VALUES (CONCAT(
                'Trigger ', t.name, ' auf ', t.tabelle, ' (von ', t.wer, ') macht das Schema ',
                'nicht; er läuft mit den Rechten dieses Kontos der Datenbank und bleibt.'));
        ELSE
            EXECUTE IMMEDIATE CONCAT('DROP TRIGGER ', db, '.`', REPLACE(t.name, '`', '``'), '`');
            INSERT INTO hv_notiz (text) VALUES (CONCAT(
                'Trigger ', t.name, ' auf ', t.tabelle, ' (von ', t.wer, ') macht das Schema ',
                'nicht; er liefe mit Rechten über die Datenbank hinaus und ist entfernt. ',
                'Seine Anweisung war: ', t.anweisung));
        END IF;
    END FOR;
    FOR e IN (SELECT x.EVENT_NAME AS name, x.DEFINER AS wer, x.STATUS AS status,
                     harvelon_konten.definer_eigen(@db, x.DEFINER) AS eigen
              FROM information_schema.EVENTS x
              WHERE x.EVENT_SCHEMA = @db ORDER BY x.EVENT_NAME) DO
        IF NOT e.eigen AND e.status = 'ENABLED' THEN
            SET anweisung = CONCAT('ALTER DEFINER = ', harvelon_konten.definer_wer(e.wer),
                                   ' EVENT ', db, '.`', REPLACE(e.name, '`', '``'), '` DISABLE');
            EXECUTE IMMEDIATE anweisung;
        END IF;
        INSERT INTO hv_notiz (text) VALUES (CONCAT(
            'Ereignis ', e.name, ' (von ', e.wer, ') macht das Schema nicht; ',
            IF(e.eigen, 'es läuft mit den Rechten dieses Kontos der Datenbank.',
               'es liefe mit Rechten über die Datenbank hinaus und ist abgeschaltet.')));
    END FOR;
    SELECT text FROM hv_notiz ORDER BY n;
    DROP TEMPORARY TABLE hv_notiz;
END //
DELIMITER ;
