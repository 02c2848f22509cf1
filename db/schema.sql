-- Member database of the choir association: tables, views, procedures and
-- the version rows. Loaded by the mariadb client into a new, empty database
-- (scripts/db-server load NAME) and into an existing member database of any
-- earlier shape, which it brings up to date in place (scripts/db-server
-- upgrade NAME). So every statement may meet its object already there: tables
-- are made only when missing and then given what older shapes lack (ADD ...
-- IF NOT EXISTS, MODIFY to the current type), views, triggers and procedures
-- are replaced, version rows are added only when missing. Nothing here drops
-- a table or deletes a row; a change that would cut a stored value short
-- stops the script instead (strict mode below).
--
-- The member tables' texts are utf8mb4 with utf8mb4_unicode_ci, the collation
-- of the database and the session: it sorts umlauts as their base letters
-- (German dictionary order) and compares without regard to case, which the
-- search and the name lookups rely on. BEMERKUNG keeps the bytes of the
-- Windows-1252 code page (MariaDB's latin1). Account, host and database
-- names and the texts of the account work (rolle.name, benutzer's konto and
-- rechner, the parameters and results of harvelon_konten's routines) are
-- utf8mb4_nopad_bin instead: compared byte for byte, trailing blanks
-- counting, as the server compares account names.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;
-- An older database may default to latin1; procedure parameters take the
-- database's default, and must hold every name the tables hold. Changes no row.
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
-- Strict for every engine, so a value that does not fit its new column stops
-- the script instead of being cut. Procedures and triggers keep this mode.
SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION';
-- An older database may hold detail rows whose person is gone; the references
-- added below must not stop at them (scripts/db-server upgrade lists them).
SET foreign_key_checks = 0;

-- Older databases may keep a member table in another engine; the card's
-- transactions and the references need InnoDB. Only such tables are rebuilt.
DELIMITER //
BEGIN NOT ATOMIC
    FOR t IN (SELECT TABLE_NAME AS name FROM information_schema.TABLES
              WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'
                AND ENGINE <> 'InnoDB'
                AND TABLE_NAME IN ('stimme', 'strasse', 'ort', 'nummer', 'anrede', 'person',
                                   'telefon', 'ehrung', 'chor', 'vorstand', 'ordnung',
                                   'rolle', 'benutzer')) DO
        EXECUTE IMMEDIATE CONCAT('ALTER TABLE `', t.name, '` ENGINE = InnoDB');
    END FOR;
END //
DELIMITER ;

-- Lookup tables. A person refers to them without a foreign key: the program
-- writes key 0 for "none". A lookup row that members still name cannot be
-- deleted (triggers below).

CREATE TABLE IF NOT EXISTS stimme (
    STIMME_PK  INT NOT NULL AUTO_INCREMENT,
    ART_STIMME VARCHAR(15) NULL,
    PRIMARY KEY (STIMME_PK),
    KEY ix_stimme_art (ART_STIMME)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS strasse (
    STRASSE_PK INT NOT NULL AUTO_INCREMENT,
    STR_NAME   VARCHAR(60) NULL,
    PRIMARY KEY (STRASSE_PK),
    KEY ix_strasse_name (STR_NAME)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS ort (
    ORT_PK  INT NOT NULL AUTO_INCREMENT,
    PLZ     INT NULL,
    ORTNAME VARCHAR(50) NULL,
    PRIMARY KEY (ORT_PK),
    KEY ix_ort_plz (PLZ),
    KEY ix_ort_name (ORTNAME, PLZ)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS nummer (
    NUMMER_PK  INT NOT NULL AUTO_INCREMENT,
    ART_NUMMER VARCHAR(30) NULL,
    PRIMARY KEY (NUMMER_PK)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS anrede (
    ANREDE_PK   INT NOT NULL AUTO_INCREMENT,
    ANREDE_NAME VARCHAR(30) NULL,
    PRIMARY KEY (ANREDE_PK)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

-- Older databases: texts in the current character set, collation and width
-- (a text is converted character by character, none is lost), and the
-- indexes. An ALTER that finds everything in place changes nothing. Whether a
-- column takes NULL is left as found: tightening it would have to change the
-- rows that hold NULL, and the program never writes one there.
ALTER TABLE stimme DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY ART_STIMME VARCHAR(15) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    ADD KEY IF NOT EXISTS ix_stimme_art (ART_STIMME);
ALTER TABLE strasse DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY STR_NAME VARCHAR(60) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    ADD KEY IF NOT EXISTS ix_strasse_name (STR_NAME);
ALTER TABLE ort DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY ORTNAME VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    ADD KEY IF NOT EXISTS ix_ort_plz (PLZ),
    ADD KEY IF NOT EXISTS ix_ort_name (ORTNAME, PLZ);
ALTER TABLE nummer DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY ART_NUMMER VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL;
ALTER TABLE anrede DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY ANREDE_NAME VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL;

-- The street and town editors post key 0 for a new row. AUTO_INCREMENT turns
-- 0 into a new key only without NO_AUTO_VALUE_ON_ZERO; these triggers make it
-- so whatever the session's sql_mode.
DELIMITER //
CREATE OR REPLACE TRIGGER tr_strasse_key BEFORE INSERT ON strasse FOR EACH ROW
BEGIN
    IF NEW.STRASSE_PK = 0 THEN
        SET NEW.STRASSE_PK = NULL;
    END IF;
END //
CREATE OR REPLACE TRIGGER tr_ort_key BEFORE INSERT ON ort FOR EACH ROW
BEGIN
    IF NEW.ORT_PK = 0 THEN
        SET NEW.ORT_PK = NULL;
    END IF;
END //
DELIMITER ;

-- One row per member; the key is the person number.
CREATE TABLE IF NOT EXISTS person (
    PERSON_PK     INT NOT NULL AUTO_INCREMENT,
    NAME          VARCHAR(50) NULL,
    VORNAME       VARCHAR(30) NULL,
    STRASSE_FK    INT NULL,
    ORT_FK        INT NULL,
    ANREDE_FK     INT NULL,
    HAUS_NR       VARCHAR(10) NULL,
    ADR_ZUSATZ    VARCHAR(50) NULL DEFAULT '',
    -- 1899-12-30 stands for "no birth date"; the program writes it.
    GEBURTSDATUM  DATE NULL,
    EINTRITSJAHR  SMALLINT NULL,
    EHRENMITGLIED TINYINT(1) NOT NULL DEFAULT 0,
    GEWORBEN      VARCHAR(50) NULL,
    -- Bytes of the 8-bit code page, lines separated by CR LF.
    BEMERKUNG     MEDIUMTEXT CHARACTER SET latin1 COLLATE latin1_german1_ci NULL,
    -- Raised by every save of the index card: a card saves only over the
    -- version it loaded, so no user overwrites another's saved edit unseen.
    VERSION       INT NOT NULL DEFAULT 0,
    PRIMARY KEY (PERSON_PK),
    KEY ix_person_name (NAME, VORNAME)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

-- Older databases: the row version (0 for every member), the texts as above.
-- BEMERKUNG stays latin1: its bytes are taken as they are, never converted.
ALTER TABLE person DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY NAME VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    MODIFY VORNAME VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    MODIFY HAUS_NR VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    MODIFY ADR_ZUSATZ VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL DEFAULT '',
    MODIFY GEWORBEN VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    MODIFY BEMERKUNG MEDIUMTEXT CHARACTER SET latin1 COLLATE latin1_german1_ci NULL,
    ADD COLUMN IF NOT EXISTS VERSION INT NOT NULL DEFAULT 0 AFTER BEMERKUNG,
    ADD KEY IF NOT EXISTS ix_person_name (NAME, VORNAME);

-- Detail rows of a person go with it.

CREATE TABLE IF NOT EXISTS telefon (
    TELEFON_PK INT NOT NULL AUTO_INCREMENT,
    PERSON_FK  INT NOT NULL,
    NUMMER_FK  INT NULL,
    NUMMER     VARCHAR(30) NULL,
    PRIMARY KEY (TELEFON_PK),
    KEY ix_telefon_person (PERSON_FK),
    CONSTRAINT fk_telefon_person FOREIGN KEY (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS ehrung (
    EHRUNG_PK INT NOT NULL AUTO_INCREMENT,
    PERSON_FK INT NOT NULL,
    JAHR      SMALLINT NULL,
    WARUM     VARCHAR(50) NULL,
    WAS       VARCHAR(50) NULL,
    PRIMARY KEY (EHRUNG_PK),
    KEY ix_ehrung_person (PERSON_FK),
    CONSTRAINT fk_ehrung_person FOREIGN KEY (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS chor (
    CHOR_PK   INT NOT NULL AUTO_INCREMENT,
    PERSON_FK INT NOT NULL,
    CHOR_VON  SMALLINT NULL,
    CHOR_BIS  SMALLINT NULL,
    CHOR_NAME VARCHAR(50) NULL,
    PRIMARY KEY (CHOR_PK),
    KEY ix_chor_person (PERSON_FK),
    CONSTRAINT fk_chor_person FOREIGN KEY (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS vorstand (
    VORSTAND_PK  INT NOT NULL AUTO_INCREMENT,
    PERSON_FK    INT NOT NULL,
    VORSTAND_VON SMALLINT NULL,
    VORSTAND_BIS SMALLINT NULL,
    FUNKTION     VARCHAR(50) NULL,
    PRIMARY KEY (VORSTAND_PK),
    KEY ix_vorstand_person (PERSON_FK),
    CONSTRAINT fk_vorstand_person FOREIGN KEY (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

-- A person's voice groups; no key of its own, the card deletes and inserts
-- them all at once.
CREATE TABLE IF NOT EXISTS ordnung (
    PERSON_FK INT NOT NULL,
    STIMME_FK INT NOT NULL,
    KEY ix_ordnung_person (PERSON_FK, STIMME_FK),
    KEY ix_ordnung_stimme (STIMME_FK, PERSON_FK),
    CONSTRAINT fk_ordnung_person FOREIGN KEY (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

-- Older databases: the texts as above, the indexes, and the references that
-- take a person's detail rows with it.
ALTER TABLE telefon DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY NUMMER VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    ADD KEY IF NOT EXISTS ix_telefon_person (PERSON_FK),
    ADD CONSTRAINT fk_telefon_person FOREIGN KEY IF NOT EXISTS (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE;
ALTER TABLE ehrung DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY WARUM VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    MODIFY WAS VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    ADD KEY IF NOT EXISTS ix_ehrung_person (PERSON_FK),
    ADD CONSTRAINT fk_ehrung_person FOREIGN KEY IF NOT EXISTS (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE;
ALTER TABLE chor DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY CHOR_NAME VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    ADD KEY IF NOT EXISTS ix_chor_person (PERSON_FK),
    ADD CONSTRAINT fk_chor_person FOREIGN KEY IF NOT EXISTS (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE;
ALTER TABLE vorstand DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY FUNKTION VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL,
    ADD KEY IF NOT EXISTS ix_vorstand_person (PERSON_FK),
    ADD CONSTRAINT fk_vorstand_person FOREIGN KEY IF NOT EXISTS (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE;
ALTER TABLE ordnung DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    ADD KEY IF NOT EXISTS ix_ordnung_person (PERSON_FK, STIMME_FK),
    ADD KEY IF NOT EXISTS ix_ordnung_stimme (STIMME_FK, PERSON_FK),
    ADD CONSTRAINT fk_ordnung_person FOREIGN KEY IF NOT EXISTS (PERSON_FK)
        REFERENCES person (PERSON_PK) ON DELETE CASCADE;

-- A lookup row that a member still uses cannot be deleted: the member would
-- lose its voice group (and drop out of the tree and the lists) or keep a key
-- that names nothing. Every client is refused alike, with a German text
-- (plain ASCII: the server hands it on in any character set). The triggers
-- run with the rights of whoever loaded the schema, so they call no routine
-- of this database (one with a privilege here could replace it), and read a
-- table only once it is one: a view in its place would run its functions
-- with those rights.
DROP PROCEDURE IF EXISTS refuse_in_use;

DELIMITER //
CREATE OR REPLACE TRIGGER tr_stimme_in_use BEFORE DELETE ON stimme FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.TABLES t
               WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME = 'ordnung'
                 AND t.TABLE_TYPE <> 'BASE TABLE') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'ordnung ist in dieser Datenbank keine Tabelle; der Verwalter des Servers muss das pruefen.';
    END IF;
    IF EXISTS (SELECT 1 FROM ordnung WHERE STIMME_FK = OLD.STIMME_PK) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'Die Kategorie wird noch von Mitgliedern verwendet und kann nicht entfernt werden.';
    END IF;
END //
CREATE OR REPLACE TRIGGER tr_strasse_in_use BEFORE DELETE ON strasse FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.TABLES t
               WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME = 'person'
                 AND t.TABLE_TYPE <> 'BASE TABLE') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'person ist in dieser Datenbank keine Tabelle; der Verwalter des Servers muss das pruefen.';
    END IF;
    IF EXISTS (SELECT 1 FROM person WHERE STRASSE_FK = OLD.STRASSE_PK) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'Die Strasse wird noch von Mitgliedern verwendet und kann nicht entfernt werden.';
    END IF;
END //
CREATE OR REPLACE TRIGGER tr_ort_in_use BEFORE DELETE ON ort FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.TABLES t
               WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME = 'person'
                 AND t.TABLE_TYPE <> 'BASE TABLE') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'person ist in dieser Datenbank keine Tabelle; der Verwalter des Servers muss das pruefen.';
    END IF;
    IF EXISTS (SELECT 1 FROM person WHERE ORT_FK = OLD.ORT_PK) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'Der Ort wird noch von Mitgliedern verwendet und kann nicht entfernt werden.';
    END IF;
END //
CREATE OR REPLACE TRIGGER tr_nummer_in_use BEFORE DELETE ON nummer FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.TABLES t
               WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME = 'telefon'
                 AND t.TABLE_TYPE <> 'BASE TABLE') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'telefon ist in dieser Datenbank keine Tabelle; der Verwalter des Servers muss das pruefen.';
    END IF;
    IF EXISTS (SELECT 1 FROM telefon WHERE NUMMER_FK = OLD.NUMMER_PK) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'Die Nummernart wird noch von Mitgliedern verwendet und kann nicht entfernt werden.';
    END IF;
END //
CREATE OR REPLACE TRIGGER tr_anrede_in_use BEFORE DELETE ON anrede FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.TABLES t
               WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME = 'person'
                 AND t.TABLE_TYPE <> 'BASE TABLE') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'person ist in dieser Datenbank keine Tabelle; der Verwalter des Servers muss das pruefen.';
    END IF;
    IF EXISTS (SELECT 1 FROM person WHERE ANREDE_FK = OLD.ANREDE_PK) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'Die Anrede wird noch von Mitgliedern verwendet und kann nicht entfernt werden.';
    END IF;
END //
DELIMITER ;

-- Rights of the database users (names upper-cased, as long as the server's
-- account names) and the two version rows.
-- Column order matters: the rights editor inserts "values (:user, :rol)".
CREATE TABLE IF NOT EXISTS rolle (
    name  VARCHAR(128) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
    recht VARCHAR(30) NULL,
    PRIMARY KEY (name)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

-- Older databases: names as long as above, texts as above. Names compare
-- byte for byte, trailing blanks included, as the server's accounts do.
ALTER TABLE rolle DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY name VARCHAR(128) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
    MODIFY recht VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL;

-- The account procedures read and write rolle and benutzer with root's
-- rights and name this index in every statement: on a view put in a table's
-- place the statement fails before any of its code runs. An older rolle may
-- lack its primary key, so the index is one of its own.
ALTER TABLE rolle ADD INDEX IF NOT EXISTS hv_tabelle (name);

-- The version rows, each only where it is missing: a database keeps the texts
-- it has. ver_db is set at the very end, once everything above is in place.
INSERT INTO rolle (name, recht)
SELECT 'ver_prog', '2.4.1.0' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM rolle WHERE name = 'ver_prog');

-- Descriptive fields of the accounts that the user administration manages.
-- The server keeps the account itself (name, host, password, role, lock);
-- names compare as the server compares account names, byte for byte.
CREATE TABLE IF NOT EXISTS benutzer (
    konto       VARCHAR(128) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
    rechner     VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
    uid         INT          NOT NULL DEFAULT 0,
    gid         INT          NOT NULL DEFAULT 0,
    system_name VARCHAR(80)  NOT NULL DEFAULT '',
    gruppe      VARCHAR(80)  NOT NULL DEFAULT '',
    beschrieb   VARCHAR(255) NOT NULL DEFAULT '',
    vorname     VARCHAR(80)  NOT NULL DEFAULT '',
    mittelname  VARCHAR(80)  NOT NULL DEFAULT '',
    nachname    VARCHAR(80)  NOT NULL DEFAULT '',
    PRIMARY KEY (konto, rechner)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;
ALTER TABLE benutzer ADD INDEX IF NOT EXISTS hv_tabelle (konto);

-- Views. Lookups are outer joins: a person whose street, town or salutation
-- is 0 or gone still has its row. They read with their reader's rights: one
-- who may replace a table here must not get the loader's through them.

-- One row per person. format_ehre is 'Ja' for an honorary member and empty
-- otherwise; format_gebdat is dd.mm.yyyy, empty without a birth date.
CREATE OR REPLACE SQL SECURITY INVOKER VIEW v_person AS
SELECT
    p.PERSON_PK AS person_pk,
    p.ADR_ZUSATZ,
    p.BEMERKUNG,
    p.EHRENMITGLIED,
    CASE WHEN p.EHRENMITGLIED <> 0 THEN 'Ja' ELSE '' END AS format_ehre,
    p.EINTRITSJAHR,
    p.GEBURTSDATUM,
    CASE WHEN p.GEBURTSDATUM IS NULL OR p.GEBURTSDATUM = '1899-12-30' THEN ''
         ELSE DATE_FORMAT(p.GEBURTSDATUM, '%d.%m.%Y') END AS format_gebdat,
    p.GEWORBEN,
    p.HAUS_NR,
    p.NAME,
    p.ORT_FK,
    o.ORTNAME,
    o.PLZ,
    s.STR_NAME,
    p.STRASSE_FK,
    p.VORNAME,
    a.ANREDE_NAME,
    p.ANREDE_FK
FROM person p
    LEFT JOIN strasse s ON s.STRASSE_PK = p.STRASSE_FK
    LEFT JOIN ort o ON o.ORT_PK = p.ORT_FK
    LEFT JOIN anrede a ON a.ANREDE_PK = p.ANREDE_FK;

-- One row per person, voice group and phone number; null stimme_fk for a
-- person without voice group, null nummer_fk and nummer without phone.
CREATE OR REPLACE SQL SECURITY INVOKER VIEW v_person_export AS
SELECT
    p.PERSON_PK AS person_pk,
    g.STIMME_FK AS stimme_fk,
    t.NUMMER_FK AS nummer_fk,
    p.NAME AS name,
    p.VORNAME AS vorname,
    s.STR_NAME AS str_name,
    p.HAUS_NR AS haus_nr,
    p.ADR_ZUSATZ AS adr_zusatz,
    o.PLZ AS plz,
    o.ORTNAME AS ortname,
    t.NUMMER AS nummer,
    a.ANREDE_NAME AS anrede_name,
    p.EHRENMITGLIED AS ehrenmitglied,
    CASE WHEN p.EHRENMITGLIED <> 0 THEN 'Ja' ELSE '' END AS format_ehre
FROM person p
    LEFT JOIN ordnung g ON g.PERSON_FK = p.PERSON_PK
    LEFT JOIN telefon t ON t.PERSON_FK = p.PERSON_PK
    LEFT JOIN strasse s ON s.STRASSE_PK = p.STRASSE_FK
    LEFT JOIN ort o ON o.ORT_PK = p.ORT_FK
    LEFT JOIN anrede a ON a.ANREDE_PK = p.ANREDE_FK;

-- One row per person with a birth date and voice group. The date 0
-- (1899-12-30) means "no birth date" and is left out like null. ALT is the
-- age in whole years today.
CREATE OR REPLACE SQL SECURITY INVOKER VIEW v_geburtstagsliste AS
SELECT
    p.NAME,
    p.VORNAME,
    p.GEBURTSDATUM,
    TIMESTAMPDIFF(YEAR, p.GEBURTSDATUM, CURDATE()) AS ALT,
    MONTH(p.GEBURTSDATUM) AS MONAT,
    DAYOFMONTH(p.GEBURTSDATUM) AS TAG,
    g.STIMME_FK AS stimme_fk,
    p.EHRENMITGLIED AS ehrenmitglied
FROM person p
    JOIN ordnung g ON g.PERSON_FK = p.PERSON_PK
WHERE p.GEBURTSDATUM IS NOT NULL
  AND p.GEBURTSDATUM <> '1899-12-30';

-- Years sung in other choirs: the sum of CHOR_BIS - CHOR_VON over the rows of
-- chor that have both years, the later not before the earlier. Only persons
-- with such a row.
CREATE OR REPLACE SQL SECURITY INVOKER VIEW v_jahr AS
SELECT
    p.PERSON_PK AS person_pk,
    p.NAME AS name,
    p.VORNAME AS vorname,
    CAST(SUM(c.CHOR_BIS - c.CHOR_VON) AS SIGNED) AS kirchenchor
FROM person p
    JOIN chor c ON c.PERSON_FK = p.PERSON_PK
WHERE c.CHOR_VON IS NOT NULL
  AND c.CHOR_BIS IS NOT NULL
  AND c.CHOR_BIS >= c.CHOR_VON
GROUP BY p.PERSON_PK, p.NAME, p.VORNAME;

-- Procedures.

DELIMITER //

-- Inserts one person and leaves its new key in person_Nr.
CREATE OR REPLACE PROCEDURE in_person_data(
    IN STR INT,
    IN w_ORT INT,
    IN N_NAME VARCHAR(50),
    IN V_NAME VARCHAR(30),
    IN GEB_DAT DATE,
    IN IN_JAHR SMALLINT,
    IN EHREN SMALLINT,
    IN ANREDE INT,
    IN HAUS VARCHAR(10),
    IN GEWOB VARCHAR(50),
    IN ADR_ZUSATZ VARCHAR(50),
    INOUT person_Nr INT)
    SQL SECURITY INVOKER
BEGIN
    INSERT INTO person (STRASSE_FK, ORT_FK, NAME, VORNAME, GEBURTSDATUM,
                        EINTRITSJAHR, EHRENMITGLIED, ANREDE_FK, HAUS_NR,
                        GEWORBEN, ADR_ZUSATZ)
    VALUES (STR, w_ORT, N_NAME, V_NAME, GEB_DAT,
            IN_JAHR, EHREN, ANREDE, HAUS,
            GEWOB, ADR_ZUSATZ);
    SET person_Nr = LAST_INSERT_ID();
END //

-- Gives the person the voice group named kat. Names are not unique; the
-- group with the lowest key wins. A name that matches no group (the card
-- may pass an empty one) inserts nothing.
CREATE OR REPLACE PROCEDURE ordnung_in(
    IN person_id INT,
    IN kat VARCHAR(15))
    SQL SECURITY INVOKER
BEGIN
    INSERT INTO ordnung (PERSON_FK, STIMME_FK)
    SELECT person_id, s.STIMME_PK
    FROM stimme s
    WHERE s.ART_STIMME = kat
    ORDER BY s.STIMME_PK
    LIMIT 1;
END //


DELIMITER ;

-- Accounts and rights on the server -------------------------------------
--
-- A right holds in this database only: its privileges are granted to the
-- account directly, on this database's tables and procedures, never on the
-- whole server. The accounts of this database are those that hold at least
-- one privilege here and none anywhere else (no global one, none on another
-- database, no role, no proxy); they are computed from the server's own
-- privilege tables each time, so nothing can drift.
--
-- The work is done in the database harvelon_konten, which every member
-- database of the server shares and on which no account but the server's
-- administrators holds a privilege. An account with a privilege on a member
-- database (a technician given ALL on it, say) may replace or call any
-- routine there; were the account statements made or run by a routine of
-- the member database, it would make or run them with the rights of whoever
-- loaded the schema. So the member database keeps only the five account
-- procedures, which hand their arguments with the database's name to
-- harvelon_konten and run with the loader's rights for that alone, and
-- konto_recht and the reading functions, which run with the caller's rights.
-- Every statement that names an account or an object is built with QUOTE()
-- or doubled backticks, in the procedure that checked its arguments.
-- Written to be run again on an existing database: it replaces the routines
-- and views and keeps every row.

DROP PROCEDURE IF EXISTS konto_rolle;
DROP PROCEDURE IF EXISTS konto_sql;
DROP PROCEDURE IF EXISTS konto_sql_alle;
DROP PROCEDURE IF EXISTS konto_sql_still;
DROP PROCEDURE IF EXISTS konto_zeilen;
DROP PROCEDURE IF EXISTS konto_zeilen_zurueck;
DROP PROCEDURE IF EXISTS konto_pruefen;
DROP PROCEDURE IF EXISTS konto_passwort_pruefen;
DROP FUNCTION IF EXISTS konto_zeile;
DROP FUNCTION IF EXISTS konto_text;
DROP FUNCTION IF EXISTS konto_weg;
DROP FUNCTION IF EXISTS konto_wieder;
DROP FUNCTION IF EXISTS konto_muster;
DROP FUNCTION IF EXISTS konto_ident;
DROP FUNCTION IF EXISTS konto_name_fehler;

-- Account names compare byte for byte, trailing blanks included, as the
-- server's accounts do (rolle.name likewise, above).
ALTER TABLE benutzer
    MODIFY konto VARCHAR(128) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
    MODIFY rechner VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL;

DELIMITER //

-- A second row for a name would be refused by the key with the server's
-- English text; every client gets this one instead.
CREATE OR REPLACE TRIGGER tr_rolle_name_in BEFORE INSERT ON rolle FOR EACH ROW
BEGIN
    DECLARE message VARCHAR(255) DEFAULT
        CONCAT('Für "', LEFT(NEW.name, 128), '" ist schon ein Recht eingetragen.');
    IF EXISTS (SELECT 1 FROM rolle r WHERE r.name = NEW.name) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = message;
    END IF;
END //
CREATE OR REPLACE TRIGGER tr_rolle_name_up BEFORE UPDATE ON rolle FOR EACH ROW
BEGIN
    DECLARE message VARCHAR(255) DEFAULT
        CONCAT('Für "', LEFT(NEW.name, 128), '" ist schon ein Recht eingetragen.');
    IF NEW.name <> OLD.name AND EXISTS (SELECT 1 FROM rolle r WHERE r.name = NEW.name) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = message;
    END IF;
END //

DELIMITER ;

CREATE DATABASE IF NOT EXISTS harvelon_konten CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;

DELIMITER //

-- A database's name as a database pattern of the grant tables, where "_"
-- and "%" are wildcards.
CREATE OR REPLACE FUNCTION harvelon_konten.muster(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(400) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    DETERMINISTIC SQL SECURITY INVOKER
    RETURN REPLACE(REPLACE(REPLACE(p_db, '\\', '\\\\'), '_', '\\_'), '%', '\\%') //

-- `name`, backticks doubled.
CREATE OR REPLACE FUNCTION harvelon_konten.ident(p_name VARCHAR(200) CHARACTER SET utf8mb4)
    RETURNS VARCHAR(410) CHARACTER SET utf8mb4 DETERMINISTIC SQL SECURITY INVOKER
    RETURN CONCAT('`', REPLACE(p_name, '`', '``'), '`') //

-- A member database's tables are read and written by the procedures here
-- with the rights of whoever runs them (root, for the scripts and the
-- account procedures), so every statement on them names the table with an
-- index hint (hv_tabelle, which the tables get above): on a view or
-- anything else an account put in the table's place the statement fails
-- before any of its code runs. An INSERT gets the hint in a subquery that
-- holds no row.

-- 'konto'@'rechner', both quoted.
CREATE OR REPLACE FUNCTION harvelon_konten.wer(
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin DETERMINISTIC SQL SECURITY INVOKER
    RETURN CONCAT(QUOTE(p_konto), '@', QUOTE(p_rechner)) //

-- The name of a right's row in rolle: the login name in capitals, as the
-- program writes it with the Windows-1252 code page (where the micro sign
-- has no capital).
CREATE OR REPLACE FUNCTION harvelon_konten.gross(
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    DETERMINISTIC SQL SECURITY INVOKER
    RETURN REPLACE(UPPER(p_konto), _utf8mb4 X'CE9C', _utf8mb4 X'C2B5') //

-- A right as the program reads it: trimmed, one of the three exactly, and
-- LESEN for anything else or no row.
CREATE OR REPLACE FUNCTION harvelon_konten.soll(
    p_recht VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    DETERMINISTIC SQL SECURITY INVOKER
BEGIN
    DECLARE r VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
        DEFAULT REGEXP_REPLACE(IFNULL(p_recht, ''), '^[\\x00-\\x20]+|[\\x00-\\x20]+$', '');
    RETURN IF(r IN ('LESEN', 'SCHREIBEN', 'ERWEITERT'), r, 'LESEN');
END //

-- The right the program reads for a login name in a database's rolle: the
-- first row its own query delivers (an older table may hold two).
CREATE OR REPLACE PROCEDURE harvelon_konten.recht_von(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    OUT p_recht VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
BEGIN
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.ident(p_db);
    DECLARE rolle_name VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
        DEFAULT harvelon_konten.gross(p_konto);
    SET @hv_konto_recht = NULL;
    EXECUTE IMMEDIATE CONCAT('SELECT recht INTO @hv_konto_recht FROM ', db,
                             '.rolle USE INDEX (hv_tabelle) WHERE name = ? LIMIT 1')
        USING rolle_name;
    SET p_recht = harvelon_konten.soll(@hv_konto_recht);
    SET @hv_konto_recht = NULL;
END //

-- Why a name cannot be an account name, or NULL when it can. The server
-- would take a name with a trailing blank for the one without it, and it
-- keeps the grants of a name beyond ASCII under a garbled one.
CREATE OR REPLACE FUNCTION harvelon_konten.name_fehler(
    p_konto TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(200) CHARACTER SET utf8mb4 DETERMINISTIC SQL SECURITY INVOKER
BEGIN
    IF p_konto IS NULL OR p_konto = '' THEN
        RETURN 'Der Benutzername darf nicht leer sein.';
    ELSEIF CHAR_LENGTH(p_konto) > 128 THEN
        RETURN 'Der Benutzername darf höchstens 128 Zeichen lang sein.';
    ELSEIF p_konto REGEXP '[\\x{00}-\\x{1f}\\x{7f}-\\x{9f}]' THEN
        RETURN 'Der Benutzername darf keine Steuerzeichen enthalten.';
    ELSEIF LEFT(p_konto, 1) = ' ' OR RIGHT(p_konto, 1) = ' ' THEN
        RETURN 'Der Benutzername darf nicht mit einem Leerzeichen beginnen oder enden.';
    ELSEIF p_konto REGEXP '[^\\x{20}-\\x{7e}]' THEN
        RETURN 'Der Benutzername darf nur ASCII-Zeichen enthalten (keine Umlaute).';
    END IF;
    RETURN NULL;
END //

-- Why a password cannot be used, or NULL: the program could not type it.
CREATE OR REPLACE FUNCTION harvelon_konten.passwort_fehler(
    p_passwort TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(200) CHARACTER SET utf8mb4 DETERMINISTIC SQL SECURITY INVOKER
BEGIN
    IF INSTR(p_passwort, _utf8mb4 X'00') > 0 THEN
        RETURN 'Das Passwort darf kein Nullzeichen enthalten.';
    ELSEIF CONVERT(CONVERT(p_passwort USING latin1) USING utf8mb4) <> p_passwort THEN
        RETURN 'Das Passwort enthält Zeichen ausserhalb von Windows-1252.';
    END IF;
    RETURN NULL;
END //

-- How the server reads grants, worked out from its own rules (sql_acl.cc):
-- * Of the rows of mysql.db whose database pattern matches a database, it
--   takes only the first in its order, never several: for an account's own
--   rows those whose host pattern matches the host it logs in from, most
--   specific host first, then most specific database pattern (allgemein
--   below), a row of the account ahead of an anonymous one ('' user).
-- * A role's rows are its own and those of its roles, merged by database
--   pattern, and of them too only the first counts. A login adds what its
--   role can do to its own: the raw client logs in with the account's
--   default role and may set any role granted to it, so an account "can do"
--   here what its own grants, or any one of its roles, allow it.
-- * PUBLIC (a grant TO PUBLIC) reaches every account of the server; its rows
--   are read like a role's and added to every account's.
-- * Grants on the whole server, on tables, columns and routines add up.
-- Where two rows stand equal in that order the server's pick is not
-- defined; both are counted then.

-- How generic a pattern of the grant tables is, as the server ranks rows:
-- of two matching patterns the server takes the smaller number. "_" and
-- "%" are wildcards and "\" escapes; counted in bytes up to the column's
-- width (64 for a database, 255 for a host), as the server counts.
CREATE OR REPLACE FUNCTION harvelon_konten.allgemein(
    p_muster VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, p_breite INT)
    RETURNS BIGINT DETERMINISTIC SQL SECURITY INVOKER
BEGIN
    DECLARE b VARBINARY(1200) DEFAULT CAST(p_muster AS BINARY);
    DECLARE i, n, m, k, p, l, d, d1 BIGINT DEFAULT 0;
    DECLARE c VARBINARY(1);
    SET i = 1;
    WHILE i <= LENGTH(b) DO
        SET c = SUBSTRING(b, i, 1);
        IF c = '%' THEN
            IF k = 0 AND m = 0 THEN
                SET p = n;
            END IF;
            SET k = k + 1;
            WHILE SUBSTRING(b, i + 1, 1) = '%' DO
                SET i = i + 1;
            END WHILE;
        ELSEIF c = '_' THEN
            IF k = 0 AND m = 0 THEN
                SET p = n;
            END IF;
            SET m = m + 1;
        ELSE
            IF c = '\\' AND i < LENGTH(b) THEN
                SET i = i + 1;
            END IF;
            SET n = n + 1;
        END IF;
        SET i = i + 1;
    END WHILE;
    SET k = LEAST(k, 31), m = LEAST(m, 31);
    SET l = IF(k > 0, GREATEST(p_breite - n - m, 0), 0), d = p_breite + 1, d1 = LEAST(d, 32);
    IF l > m THEN
        RETURN (((l * 2 + 1) * d + k) * d1 + m) * d + p;
    END IF;
    RETURN (((m * 2) * d + l) * d1 + k) * d + p;
END //

-- True when a host pattern of the grant tables takes a login from the host:
-- a wildcard pattern regardless of case, or an address with a net mask
-- ("192.168.0.0/255.255.255.0"). An empty pattern is any host.
CREATE OR REPLACE FUNCTION harvelon_konten.rechner_passt(
    p_muster VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL DETERMINISTIC SQL SECURITY INVOKER
BEGIN
    IF p_muster = '' THEN
        RETURN TRUE;
    END IF;
    IF p_muster REGEXP '^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+/[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$'
            AND p_rechner REGEXP '^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$' THEN
        RETURN INET_ATON(p_rechner) & INET_ATON(SUBSTRING_INDEX(p_muster, '/', -1))
               = INET_ATON(SUBSTRING_INDEX(p_muster, '/', 1));
    END IF;
    RETURN CONVERT(p_rechner USING utf8mb4) COLLATE utf8mb4_general_ci
           LIKE CONVERT(p_muster USING utf8mb4) COLLATE utf8mb4_general_ci;
END //

-- True when a grant row's host concerns an account or role: a role's rows
-- have none; an account's are those for the hosts it may log in from.
CREATE OR REPLACE FUNCTION harvelon_konten.trifft(
    p_zeile VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL DETERMINISTIC SQL SECURITY INVOKER
    RETURN IF(p_rechner = '', p_zeile = '',
              p_zeile = p_rechner OR harvelon_konten.rechner_passt(p_zeile, p_rechner)
              OR harvelon_konten.rechner_passt(p_rechner, p_zeile)) //

-- A row's place in the server's order of mysql.db (smaller first): host,
-- database pattern, an account's row ahead of the anonymous one. An empty
-- host is any host, but a role's row has none.
CREATE OR REPLACE FUNCTION harvelon_konten.rang(
    p_host VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_muster VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_user VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rolle BOOL)
    RETURNS DECIMAL(30, 0) DETERMINISTIC SQL SECURITY INVOKER
    RETURN harvelon_konten.allgemein(IF(p_host = '' AND NOT p_rolle, '%', p_host), 255) * 2147483648
           + harvelon_konten.allgemein(p_muster, 64) * 2 + (p_user = '') //

-- What one row of mysql.db allows, as bits: 1 read, 2 write rows, 4 call
-- routines, 8 make or change code, 16 the row is there.
CREATE OR REPLACE FUNCTION harvelon_konten.db_bits(
    p_user VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_host VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_muster VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS INT READS SQL DATA SQL SECURITY INVOKER
    RETURN (SELECT (d.Select_priv = 'Y')
                   | ('Y' IN (d.Insert_priv, d.Update_priv, d.Delete_priv)) << 1
                   | (d.Execute_priv = 'Y') << 2
                   | ('Y' IN (d.Create_priv, d.Drop_priv, d.Alter_priv, d.Index_priv,
                              d.Create_view_priv, d.Create_routine_priv, d.Alter_routine_priv,
                              d.Trigger_priv, d.Event_priv)) << 3
                   | 16
            FROM mysql.db d WHERE d.User = p_user AND d.Host = p_host AND d.Db = p_muster) //

-- The place of the first row of mysql.db that the server takes for the
-- database on a login of the user from the host; NULL for none.
CREATE OR REPLACE FUNCTION harvelon_konten.erster(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_user VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS DECIMAL(30, 0) READS SQL DATA SQL SECURITY INVOKER
    RETURN (SELECT MIN(harvelon_konten.rang(d.Host, d.Db, d.User, FALSE))
            FROM mysql.db d
            WHERE (d.User = p_user OR d.User = '')
              AND harvelon_konten.rechner_passt(d.Host, p_rechner)
              AND CONVERT(p_db USING utf8mb4) LIKE CONVERT(d.Db USING utf8mb4) COLLATE utf8mb4_bin) //

-- What that first row allows (db_bits). Most logins meet one row or none,
-- which needs no ranking.
CREATE OR REPLACE FUNCTION harvelon_konten.bei(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_user VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS INT READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE n INT DEFAULT 0;
    DECLARE bits INT DEFAULT 0;
    DECLARE erst DECIMAL(30, 0);
    SELECT COUNT(*), IFNULL(BIT_OR(harvelon_konten.db_bits(d.User, d.Host, d.Db)), 0)
        INTO n, bits
    FROM mysql.db d
    WHERE (d.User = p_user OR d.User = '')
      AND CONVERT(p_db USING utf8mb4) LIKE CONVERT(d.Db USING utf8mb4) COLLATE utf8mb4_bin
      AND harvelon_konten.rechner_passt(d.Host, p_rechner);
    IF n <= 1 THEN
        RETURN bits;
    END IF;
    SET erst = harvelon_konten.erster(p_db, p_user, p_rechner);
    RETURN (SELECT IFNULL(BIT_OR(harvelon_konten.db_bits(d.User, d.Host, d.Db)), 0)
            FROM mysql.db d
            WHERE (d.User = p_user OR d.User = '')
              AND CONVERT(p_db USING utf8mb4) LIKE CONVERT(d.Db USING utf8mb4) COLLATE utf8mb4_bin
              AND harvelon_konten.rechner_passt(d.Host, p_rechner)
              AND harvelon_konten.rang(d.Host, d.Db, d.User, FALSE) = erst);
END //

-- The role circle of an account or role: itself, the roles it holds,
-- their roles and so on (mysql.roles_mapping), each once, as a JSON array
-- of [name, host] (a role's host is empty), which the callers read with
-- JSON_TABLE.
CREATE OR REPLACE FUNCTION harvelon_konten.kreis(
    p_user VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_host VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS LONGTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE alle LONGTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;
    WITH RECURSIVE kreis (u, h) AS (
        SELECT CONVERT(p_user USING utf8mb4) COLLATE utf8mb4_bin,
               CONVERT(p_host USING utf8mb4) COLLATE utf8mb4_bin
        UNION
        SELECT CONVERT(m.Role USING utf8mb4) COLLATE utf8mb4_bin,
               CONVERT('' USING utf8mb4) COLLATE utf8mb4_bin
        FROM mysql.roles_mapping m JOIN kreis k ON m.User = k.u AND m.Host = k.h)
    SELECT JSON_ARRAYAGG(JSON_ARRAY(k.u, k.h)) INTO alle FROM kreis k;
    RETURN alle;
END //

-- The place of the first row of mysql.db that the server takes for the
-- database for a role (or PUBLIC): of its own rows and its roles' rows,
-- merged, and the anonymous ones; NULL for none.
CREATE OR REPLACE FUNCTION harvelon_konten.rolle_erster(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rolle VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS DECIMAL(30, 0) READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE erst DECIMAL(30, 0);
    WITH kreis AS (
        SELECT k.u, k.h FROM JSON_TABLE(harvelon_konten.kreis(p_rolle, ''), '$[*]' COLUMNS (
            u VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[0]',
            h VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[1]')) k)
    SELECT MIN(harvelon_konten.rang(d.Host, d.Db, d.User, d.User <> ''))
        INTO erst
    FROM mysql.db d
    WHERE ((d.Host = '' AND d.User IN (SELECT k.u FROM kreis k))
           OR (d.User = '' AND harvelon_konten.rechner_passt(d.Host, '')))
      AND CONVERT(p_db USING utf8mb4) LIKE CONVERT(d.Db USING utf8mb4) COLLATE utf8mb4_bin;
    RETURN erst;
END //

-- What a role's first rows allow (db_bits), merged as the server merges them.
CREATE OR REPLACE FUNCTION harvelon_konten.rolle_bei(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rolle VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS INT READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE n INT DEFAULT 0;
    DECLARE bits INT DEFAULT 0;
    DECLARE erst DECIMAL(30, 0);
    WITH kreis AS (
        SELECT k.u, k.h FROM JSON_TABLE(harvelon_konten.kreis(p_rolle, ''), '$[*]' COLUMNS (
            u VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[0]',
            h VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[1]')) k)
    SELECT COUNT(DISTINCT d.Db), IFNULL(BIT_OR(harvelon_konten.db_bits(d.User, d.Host, d.Db)), 0)
        INTO n, bits
    FROM mysql.db d
    WHERE ((d.Host = '' AND d.User IN (SELECT k.u FROM kreis k))
           OR (d.User = '' AND harvelon_konten.rechner_passt(d.Host, '')))
      AND CONVERT(p_db USING utf8mb4) LIKE CONVERT(d.Db USING utf8mb4) COLLATE utf8mb4_bin;
    IF n <= 1 THEN
        RETURN bits;
    END IF;
    SET erst = harvelon_konten.rolle_erster(p_db, p_rolle);
    WITH kreis AS (
        SELECT k.u, k.h FROM JSON_TABLE(harvelon_konten.kreis(p_rolle, ''), '$[*]' COLUMNS (
            u VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[0]',
            h VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[1]')) k)
    SELECT IFNULL(BIT_OR(harvelon_konten.db_bits(d.User, d.Host, d.Db)), 0)
        INTO bits
    FROM mysql.db d
    WHERE ((d.Host = '' AND d.User IN (SELECT k.u FROM kreis k))
           OR (d.User = '' AND harvelon_konten.rechner_passt(d.Host, '')))
      AND CONVERT(p_db USING utf8mb4) LIKE CONVERT(d.Db USING utf8mb4) COLLATE utf8mb4_bin
      AND harvelon_konten.rang(d.Host, d.Db, d.User, d.User <> '') = erst;
    RETURN bits;
END //

-- True when the server takes this row of mysql.db for the database on some
-- login it applies to: a role's row when no row of the role's merged rows
-- comes first; an account's row on a login from its own host.
CREATE OR REPLACE FUNCTION harvelon_konten.gilt(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_user VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_host VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_muster VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
    RETURN IF(p_host = '' AND p_user <> '',
              harvelon_konten.rang(p_host, p_muster, p_user, TRUE)
                  <=> harvelon_konten.rolle_erster(p_db, p_user),
              harvelon_konten.rang(p_host, p_muster, p_user, FALSE)
                  <=> harvelon_konten.erster(p_db, p_user, IF(p_host = '', '%', p_host))) //

-- True when PUBLIC holds anything: a privilege, a row of a grant table or
-- a role (the server's start takes every grant to PUBLIC back).
CREATE OR REPLACE FUNCTION harvelon_konten.public_hat()
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
    RETURN EXISTS (SELECT 1 FROM mysql.global_priv g
                   WHERE g.User = 'PUBLIC' AND g.Host = ''
                     AND IFNULL(JSON_VALUE(g.Priv, '$.access'), '0') <> '0')
        OR EXISTS (SELECT 1 FROM mysql.db d WHERE d.User = 'PUBLIC' AND d.Host = '')
        OR EXISTS (SELECT 1 FROM mysql.tables_priv t WHERE t.User = 'PUBLIC' AND t.Host = '')
        OR EXISTS (SELECT 1 FROM mysql.columns_priv c WHERE c.User = 'PUBLIC' AND c.Host = '')
        OR EXISTS (SELECT 1 FROM mysql.procs_priv p WHERE p.User = 'PUBLIC' AND p.Host = '')
        OR EXISTS (SELECT 1 FROM mysql.roles_mapping m WHERE m.User = 'PUBLIC' AND m.Host = '') //

-- True when a role the account holds, or one of their roles, holds a
-- privilege outside the database (PUBLIC is every account's and not
-- counted).
CREATE OR REPLACE FUNCTION harvelon_konten.rollen_fremd(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE muster VARCHAR(400) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
        DEFAULT harvelon_konten.muster(p_db);
    DECLARE fremd BOOL DEFAULT FALSE;
    IF NOT EXISTS (SELECT 1 FROM mysql.roles_mapping m
                   WHERE m.User = p_konto AND m.Host = p_rechner) THEN
        RETURN FALSE;
    END IF;
    WITH kreis AS (
        SELECT k.u, k.h FROM JSON_TABLE(harvelon_konten.kreis(p_konto, p_rechner), '$[*]' COLUMNS (
            u VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[0]',
            h VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[1]')) k)
    SELECT EXISTS (SELECT 1 FROM mysql.global_priv g JOIN kreis k ON g.User = k.u AND g.Host = k.h
                   WHERE k.h = '' AND IFNULL(JSON_VALUE(g.Priv, '$.access'), '0') <> '0')
        OR EXISTS (SELECT 1 FROM mysql.db d JOIN kreis k ON d.User = k.u AND d.Host = k.h
                   WHERE k.h = '' AND d.Db <> muster)
        OR EXISTS (SELECT 1 FROM mysql.tables_priv t JOIN kreis k ON t.User = k.u AND t.Host = k.h
                   WHERE k.h = '' AND t.Db <> p_db)
        OR EXISTS (SELECT 1 FROM mysql.columns_priv c JOIN kreis k ON c.User = k.u AND c.Host = k.h
                   WHERE k.h = '' AND c.Db <> p_db)
        OR EXISTS (SELECT 1 FROM mysql.procs_priv p JOIN kreis k ON p.User = k.u AND p.Host = k.h
                   WHERE k.h = '' AND p.Db <> p_db)
        INTO fremd;
    RETURN fremd;
END //

-- True for an account of the database: it holds a privilege there, itself
-- or through its roles, and none elsewhere, on no host it logs in from.
-- What PUBLIC gives every account makes none an account of the database.
CREATE OR REPLACE FUNCTION harvelon_konten.eigen(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE muster VARCHAR(400) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
        DEFAULT harvelon_konten.muster(p_db);
    RETURN EXISTS (SELECT 1 FROM mysql.global_priv g
                   WHERE g.User = p_konto AND g.Host = p_rechner AND p_rechner <> ''
                     AND IFNULL(JSON_VALUE(g.Priv, '$.is_role'), 'false') NOT IN ('1', 'true')
                     AND IFNULL(JSON_VALUE(g.Priv, '$.access'), '0') = '0')
       AND NOT harvelon_konten.rollen_fremd(p_db, p_konto, p_rechner)
       AND NOT EXISTS (SELECT 1 FROM mysql.proxies_priv x
                       WHERE x.User = p_konto AND x.Host = p_rechner)
       AND NOT EXISTS (SELECT 1 FROM mysql.db d
                       WHERE d.User = p_konto AND harvelon_konten.trifft(d.Host, p_rechner)
                         AND d.Db <> muster)
       AND NOT EXISTS (SELECT 1 FROM mysql.tables_priv t
                       WHERE t.User = p_konto AND harvelon_konten.trifft(t.Host, p_rechner)
                         AND t.Db <> p_db)
       AND NOT EXISTS (SELECT 1 FROM mysql.columns_priv c
                       WHERE c.User = p_konto AND harvelon_konten.trifft(c.Host, p_rechner)
                         AND c.Db <> p_db)
       AND NOT EXISTS (SELECT 1 FROM mysql.procs_priv p
                       WHERE p.User = p_konto AND harvelon_konten.trifft(p.Host, p_rechner)
                         AND p.Db <> p_db)
       AND harvelon_konten.kann_bits(p_db, p_konto, p_rechner, FALSE) <> 0;
END //

-- What an account or role can do in the database, read as the server reads
-- grants (above), as bits (db_bits): an account on every host it may log in
-- from that a row names, with its roles and, with p_public, PUBLIC; a role
-- (no host) or PUBLIC with their roles. The server's administrators are
-- left out (0).
CREATE OR REPLACE FUNCTION harvelon_konten.kann_bits(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_public BOOL)
    RETURNS INT READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE bits INT DEFAULT 0;
    DECLARE mehr INT DEFAULT 0;
    IF harvelon_konten.verwalter(p_konto, p_rechner) THEN
        RETURN 0;
    END IF;
    SET p_public = p_public AND harvelon_konten.public_hat();
    IF p_rechner = '' THEN
        SET bits = harvelon_konten.rolle_bei(p_db, p_konto);
    ELSE
        SELECT IFNULL(BIT_OR(harvelon_konten.bei(p_db, p_konto, x.h)), 0) INTO bits
        FROM (SELECT CONVERT(p_rechner USING utf8mb4) COLLATE utf8mb4_bin AS h
              UNION
              SELECT CONVERT(d.Host USING utf8mb4) COLLATE utf8mb4_bin
              FROM mysql.db d
              WHERE (d.User = p_konto OR d.User = '') AND d.Host <> ''
                AND harvelon_konten.rechner_passt(p_rechner, d.Host)) x;
        SELECT IFNULL(BIT_OR(harvelon_konten.rolle_bei(p_db, r.u)), 0) INTO mehr
        FROM (SELECT CONVERT(m.Role USING utf8mb4) COLLATE utf8mb4_bin AS u
              FROM mysql.roles_mapping m WHERE m.User = p_konto AND m.Host = p_rechner
              UNION
              SELECT CONVERT('PUBLIC' USING utf8mb4) COLLATE utf8mb4_bin FROM DUAL WHERE p_public) r;
        SET bits = bits | mehr;
    END IF;
    WITH traeger AS (
        SELECT k.u, k.h FROM JSON_TABLE(harvelon_konten.kreis(p_konto, p_rechner), '$[*]' COLUMNS (
            u VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[0]',
            h VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[1]')) k
        UNION
        SELECT k.u, k.h FROM JSON_TABLE(harvelon_konten.kreis('PUBLIC', ''), '$[*]' COLUMNS (
            u VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[0]',
            h VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin PATH '$[1]')) k
        WHERE p_rechner <> '' AND p_public)
    SELECT IFNULL(BIT_OR(x.b), 0) INTO mehr
    FROM (SELECT (u.Select_priv = 'Y')
                 | ('Y' IN (u.Insert_priv, u.Update_priv, u.Delete_priv)) << 1
                 | (u.Execute_priv = 'Y') << 2
                 | ('Y' IN (u.Create_priv, u.Drop_priv, u.Alter_priv, u.Index_priv,
                            u.Create_view_priv, u.Create_routine_priv, u.Alter_routine_priv,
                            u.Trigger_priv, u.Event_priv)) << 3
                 | 16 AS b
          FROM mysql.user u JOIN traeger t ON u.User = t.u AND u.Host = t.h
          WHERE 'Y' IN (u.Select_priv, u.Insert_priv, u.Update_priv, u.Delete_priv,
                        u.Execute_priv, u.Create_priv, u.Drop_priv, u.Alter_priv, u.Index_priv,
                        u.Create_view_priv, u.Show_view_priv, u.Create_routine_priv,
                        u.Alter_routine_priv, u.Trigger_priv, u.Event_priv, u.References_priv,
                        u.Lock_tables_priv, u.Create_tmp_table_priv, u.Delete_history_priv)
          UNION ALL
          SELECT (FIND_IN_SET('Select', x.Table_priv) > 0 OR FIND_IN_SET('Select', x.Column_priv) > 0)
                 | (FIND_IN_SET('Insert', x.Table_priv) > 0 OR FIND_IN_SET('Update', x.Table_priv) > 0
                    OR FIND_IN_SET('Delete', x.Table_priv) > 0
                    OR FIND_IN_SET('Insert', x.Column_priv) > 0
                    OR FIND_IN_SET('Update', x.Column_priv) > 0) << 1
                 | (FIND_IN_SET('Create', x.Table_priv) > 0 OR FIND_IN_SET('Drop', x.Table_priv) > 0
                    OR FIND_IN_SET('Alter', x.Table_priv) > 0
                    OR FIND_IN_SET('Index', x.Table_priv) > 0
                    OR FIND_IN_SET('Create View', x.Table_priv) > 0
                    OR FIND_IN_SET('Trigger', x.Table_priv) > 0) << 3
                 | 16
          FROM mysql.tables_priv x JOIN traeger t ON x.User = t.u
          WHERE x.Db = p_db AND harvelon_konten.trifft(x.Host, t.h)
          UNION ALL
          SELECT (FIND_IN_SET('Select', c.Column_priv) > 0)
                 | (FIND_IN_SET('Insert', c.Column_priv) > 0
                    OR FIND_IN_SET('Update', c.Column_priv) > 0) << 1
                 | 16
          FROM mysql.columns_priv c JOIN traeger t ON c.User = t.u
          WHERE c.Db = p_db AND harvelon_konten.trifft(c.Host, t.h)
          UNION ALL
          SELECT (FIND_IN_SET('Execute', p.Proc_priv) > 0) << 2
                 | (FIND_IN_SET('Alter Routine', p.Proc_priv) > 0) << 3
                 | 16
          FROM mysql.procs_priv p JOIN traeger t ON p.User = t.u
          WHERE p.Db = p_db AND harvelon_konten.trifft(p.Host, t.h)) x;
    RETURN bits | mehr;
END //

-- What an account or role can do in the database (kann_bits, PUBLIC's
-- grants counted): a list of lesen, schreiben, aufrufen (routines), bauen
-- (make, change or drop tables, views, routines, triggers or events) and
-- sonst (only other privileges); empty when it reaches nothing there.
CREATE OR REPLACE FUNCTION harvelon_konten.kann(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(100) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE bits INT DEFAULT harvelon_konten.kann_bits(p_db, p_konto, p_rechner, TRUE);
    RETURN CONCAT_WS(',', IF((bits & 1) <> 0, 'lesen', NULL), IF((bits & 2) <> 0, 'schreiben', NULL),
                     IF((bits & 4) <> 0, 'aufrufen', NULL), IF((bits & 8) <> 0, 'bauen', NULL),
                     IF((bits & 16) <> 0 AND (bits & 15) = 0, 'sonst', NULL));
END //

-- What kann says, as the end of a German sentence: "Es kann dort ...".
CREATE OR REPLACE FUNCTION harvelon_konten.kann_text(
    p_kann VARCHAR(100) CHARACTER SET utf8mb4)
    RETURNS VARCHAR(300) CHARACTER SET utf8mb4 DETERMINISTIC SQL SECURITY INVOKER
BEGIN
    DECLARE teile VARCHAR(300) CHARACTER SET utf8mb4 DEFAULT CONCAT_WS(', ',
        IF(FIND_IN_SET('lesen', p_kann), 'lesen', NULL),
        IF(FIND_IN_SET('schreiben', p_kann), 'Zeilen schreiben', NULL),
        IF(FIND_IN_SET('aufrufen', p_kann), 'Prozeduren aufrufen', NULL),
        IF(FIND_IN_SET('bauen', p_kann),
           'Tabellen, Sichten, Prozeduren oder Trigger anlegen, ändern und löschen', NULL));
    IF teile = '' THEN
        RETURN 'nichts lesen und nichts ändern';
    END IF;
    RETURN teile;
END //

-- True when the account or role reaches the database (kann), whatever else.
CREATE OR REPLACE FUNCTION harvelon_konten.hier(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
    RETURN CHAR_LENGTH(harvelon_konten.kann(p_db, p_konto, p_rechner)) > 0 //

-- True for a role (no account: it never logs in).
CREATE OR REPLACE FUNCTION harvelon_konten.rolle_ist(
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
    RETURN EXISTS (SELECT 1 FROM mysql.global_priv g
                   WHERE g.User = p_konto AND g.Host = p_rechner
                     AND IFNULL(JSON_VALUE(g.Priv, '$.is_role'), 'false') IN ('1', 'true')) //

-- The right the server gives the account in the database, read from its
-- own privileges: the highest right whose every grant it holds
-- (recht_hat), LESEN for less.
CREATE OR REPLACE FUNCTION harvelon_konten.recht_ist(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    READS SQL DATA SQL SECURITY INVOKER
BEGIN
    IF harvelon_konten.recht_hat(p_db, p_konto, p_rechner, 'ERWEITERT', FALSE) THEN
        RETURN 'ERWEITERT';
    ELSEIF harvelon_konten.recht_hat(p_db, p_konto, p_rechner, 'SCHREIBEN', FALSE) THEN
        RETURN 'SCHREIBEN';
    END IF;
    RETURN 'LESEN';
END //

-- True when every privilege of the list p_teil ("Select,Insert", as the
-- grant tables list them) stands in the list p_liste. GRANT OPTION is no
-- part of a right and counts as there.
CREATE OR REPLACE FUNCTION harvelon_konten.alle_in(
    p_teil TEXT CHARACTER SET utf8mb4, p_liste TEXT CHARACTER SET utf8mb4)
    RETURNS BOOL DETERMINISTIC SQL SECURITY INVOKER
BEGIN
    DECLARE i INT DEFAULT 1;
    DECLARE n INT DEFAULT IF(p_teil = '', 0,
                             1 + CHAR_LENGTH(p_teil) - CHAR_LENGTH(REPLACE(p_teil, ',', '')));
    DECLARE recht TEXT CHARACTER SET utf8mb4;
    WHILE i <= n DO
        SET recht = SUBSTRING_INDEX(SUBSTRING_INDEX(p_teil, ',', i), ',', -1);
        IF recht <> 'Grant' AND FIND_IN_SET(recht, p_liste) = 0 THEN
            RETURN FALSE;
        END IF;
        SET i = i + 1;
    END WHILE;
    RETURN TRUE;
END //

-- True when the account holds every grant of the right in the database
-- (recht_satz), given to itself, not through a role. With p_genau also
-- nothing else there: no other privilege on a table, a column or a routine
-- and no grant on the whole database, so that the right is all it holds.
-- A single missing grant makes it false: the sync gives the right again.
CREATE OR REPLACE FUNCTION harvelon_konten.recht_hat(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_recht VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_genau BOOL)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE satz JSON DEFAULT harvelon_konten.recht_satz(p_db, p_recht);
    DECLARE gehalten INT DEFAULT 0;
    DECLARE alle INT DEFAULT 0;
    SELECT COUNT(*) INTO gehalten
    FROM JSON_TABLE(satz, '$[*]' COLUMNS (
             art VARCHAR(20) CHARACTER SET utf8mb4 PATH '$[0]',
             name VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[1]',
             rechte VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[2]')) j
    WHERE (j.art = 'TABLE'
           AND EXISTS (SELECT 1 FROM mysql.tables_priv t
                       WHERE t.User = p_konto AND t.Host = p_rechner AND t.Db = p_db
                         AND t.Table_name = j.name
                         AND harvelon_konten.alle_in(j.rechte, t.Table_priv)
                         AND (NOT p_genau OR (harvelon_konten.alle_in(t.Table_priv, j.rechte)
                                              AND t.Column_priv = ''))))
       OR (j.art = 'PROCEDURE'
           AND EXISTS (SELECT 1 FROM mysql.procs_priv p
                       WHERE p.User = p_konto AND p.Host = p_rechner AND p.Db = p_db
                         AND p.Routine_type = 'PROCEDURE' AND p.Routine_name = j.name
                         AND harvelon_konten.alle_in(j.rechte, p.Proc_priv)
                         AND (NOT p_genau OR harvelon_konten.alle_in(p.Proc_priv, j.rechte))));
    IF gehalten < JSON_LENGTH(satz) OR NOT p_genau THEN
        RETURN gehalten = JSON_LENGTH(satz);
    END IF;
    -- Each grant of the right is one row; any row more is more than it.
    SELECT (SELECT COUNT(*) FROM mysql.tables_priv t
            WHERE t.User = p_konto AND t.Host = p_rechner AND t.Db = p_db
              AND (t.Table_priv NOT IN ('', 'Grant') OR t.Column_priv <> ''))
         + (SELECT COUNT(*) FROM mysql.procs_priv p
            WHERE p.User = p_konto AND p.Host = p_rechner AND p.Db = p_db
              AND p.Proc_priv NOT IN ('', 'Grant'))
        INTO alle;
    RETURN alle = gehalten
       AND NOT EXISTS (SELECT 1 FROM mysql.db d
                       WHERE d.User = p_konto AND d.Host = p_rechner
                         AND d.Db = harvelon_konten.muster(p_db));
END //

-- Refuses an account that is not one of the database's.
CREATE OR REPLACE PROCEDURE harvelon_konten.pruefen(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
BEGIN
    IF p_konto IS NULL OR p_rechner IS NULL
            OR NOT harvelon_konten.eigen(p_db, p_konto, p_rechner) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'Diesen Benutzer gibt es in dieser Datenbank nicht; Benutzer anderer Datenbanken und die Verwalter des Servers werden hier nicht bearbeitet.';
    END IF;
END //

-- The version of the account work here. Every member database of the
-- server calls it, so a load or upgrade of one database replaces it for all:
-- the procedures of a member database hand the version they were made for,
-- and one made for another is refused in German, naming the upgrade.
CREATE OR REPLACE FUNCTION harvelon_konten.stand()
    RETURNS VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    DETERMINISTIC SQL SECURITY INVOKER
    RETURN '1.8.5.0' //

-- An administrator of the server: an account with SUPER, which may give any
-- object any definer and so is as good as root.
CREATE OR REPLACE FUNCTION harvelon_konten.verwalter(p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
    RETURN EXISTS (SELECT 1 FROM mysql.user a
                   WHERE a.User = p_konto AND a.Host = p_rechner AND a.Super_priv = 'Y') //

-- The account and host of an object's definer ("name@host", as
-- information_schema gives it; the name may hold "@", the host not).
CREATE OR REPLACE FUNCTION harvelon_konten.definer_rechner(p_definer VARCHAR(500) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    DETERMINISTIC SQL SECURITY INVOKER
    RETURN SUBSTRING_INDEX(p_definer, '@', -1) //
CREATE OR REPLACE FUNCTION harvelon_konten.definer_konto(p_definer VARCHAR(500) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    DETERMINISTIC SQL SECURITY INVOKER
    RETURN LEFT(p_definer, CHAR_LENGTH(p_definer)
                - CHAR_LENGTH(harvelon_konten.definer_rechner(p_definer)) - 1) //

-- The definer, quoted, as a DEFINER clause names it: an object changed by
-- root keeps its own definer instead of becoming root's.
CREATE OR REPLACE FUNCTION harvelon_konten.definer_wer(p_definer VARCHAR(500) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin DETERMINISTIC SQL SECURITY INVOKER
    RETURN harvelon_konten.wer(harvelon_konten.definer_konto(p_definer),
                               harvelon_konten.definer_rechner(p_definer)) //

-- True when an object's definer is root or an administrator of the server.
CREATE OR REPLACE FUNCTION harvelon_konten.definer_verwalter(p_definer VARCHAR(500) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
    RETURN harvelon_konten.definer_konto(p_definer) = 'root'
        OR harvelon_konten.verwalter(harvelon_konten.definer_konto(p_definer),
                                     harvelon_konten.definer_rechner(p_definer)) //

-- True when an object's definer is an account of the database alone.
CREATE OR REPLACE FUNCTION harvelon_konten.definer_eigen(p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, p_definer VARCHAR(500) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
    RETURN harvelon_konten.eigen(p_db, harvelon_konten.definer_konto(p_definer),
                                 harvelon_konten.definer_rechner(p_definer)) //

-- The accounts and roles, other than the server's administrators (SUPER),
-- that may make or replace tables, views, routines, triggers or events in
-- the database: such an account could put its own code where root's
-- procedures read or call. Their names as "name@host" (a role's without
-- host) separated by ", ", or in full, one line each naming an account or
-- a role as such, with where the privilege stands and the REVOKE
-- that takes it back; NULL for none. A row of mysql.db counts only where
-- the server takes it (gilt): one that another row comes before never
-- applies. PUBLIC stands for every account.
CREATE OR REPLACE FUNCTION harvelon_konten.bauer(p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, p_ausfuehrlich BOOL)
    RETURNS TEXT CHARACTER SET utf8mb4 READS SQL DATA SQL SECURITY INVOKER
    RETURN (SELECT IF(p_ausfuehrlich,
                      GROUP_CONCAT(CONCAT(IF(x.h = '', 'Rolle ', 'Konto '), x.wer, ' darf in ', p_db, ' Tabellen, ',
                                          'Sichten, Prozeduren oder Trigger anlegen oder ',
                                          'ersetzen (', x.wo, '); der Verwalter nimmt es zurück ',
                                          'mit: REVOKE ALL PRIVILEGES ON ', x.auf, ' FROM ',
                                          x.k, ';')
                                   ORDER BY x.wer, x.wo SEPARATOR '\n'),
                      GROUP_CONCAT(DISTINCT x.wer ORDER BY x.wer SEPARATOR ', '))
            FROM (SELECT IF(y.h = '', y.u, CONCAT(y.u, '@', y.h)) AS wer,
                         IF(y.h = '', QUOTE(y.u), CONCAT(QUOTE(y.u), '@', QUOTE(y.h))) AS k,
                         y.wo, y.auf, y.u, y.h
                  FROM (SELECT d.User AS u, d.Host AS h, harvelon_konten.text(CONCAT('Recht auf ', d.Db, '.*')) AS wo,
                               harvelon_konten.text(CONCAT(harvelon_konten.ident(d.Db), '.*')) AS auf
                        FROM mysql.db d
                        WHERE CONVERT(p_db USING utf8mb4) LIKE CONVERT(d.Db USING utf8mb4)
                                                           COLLATE utf8mb4_bin
                          AND 'Y' IN (d.Create_priv, d.Drop_priv, d.Alter_priv,
                                      d.Create_view_priv, d.Create_routine_priv,
                                      d.Alter_routine_priv, d.Trigger_priv, d.Event_priv)
                          AND harvelon_konten.gilt(p_db, d.User, d.Host, d.Db)
                        UNION ALL
                        SELECT t.User, t.Host,
                               harvelon_konten.text(CONCAT('Recht auf die Tabelle ', t.Table_name)),
                               harvelon_konten.text(CONCAT(harvelon_konten.ident(t.Db), '.',
                                                           harvelon_konten.ident(t.Table_name)))
                        FROM mysql.tables_priv t
                        WHERE t.Db = p_db
                          AND (FIND_IN_SET('Create', t.Table_priv)
                               OR FIND_IN_SET('Drop', t.Table_priv)
                               OR FIND_IN_SET('Alter', t.Table_priv)
                               OR FIND_IN_SET('Create View', t.Table_priv)
                               OR FIND_IN_SET('Trigger', t.Table_priv))
                        UNION ALL
                        SELECT p.User, p.Host,
                               harvelon_konten.text(CONCAT('Recht auf die Routine ', p.Routine_name)),
                               harvelon_konten.text(CONCAT(p.Routine_type, ' ', harvelon_konten.ident(p.Db),
                                                           '.', harvelon_konten.ident(p.Routine_name)))
                        FROM mysql.procs_priv p
                        WHERE p.Db = p_db AND FIND_IN_SET('Alter Routine', p.Proc_priv)
                        UNION ALL
                        SELECT u.User, u.Host, harvelon_konten.text('Recht auf dem ganzen Server'),
                               harvelon_konten.text('*.*')
                        FROM mysql.user u
                        WHERE 'Y' IN (u.Create_priv, u.Drop_priv, u.Alter_priv,
                                      u.Create_view_priv, u.Create_routine_priv,
                                      u.Alter_routine_priv, u.Trigger_priv, u.Event_priv)) y
                  ) x
            WHERE NOT harvelon_konten.verwalter(x.u, x.h)) //

-- Refuses to work on a member database whose objects the account work reads
-- by name may be somebody's own code: rolle or benutzer not the tables the
-- schema makes, or an account that may make or replace objects there (or
-- here). Nothing of the database is read before.
CREATE OR REPLACE PROCEDURE harvelon_konten.sicher(IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
BEGIN
    DECLARE was TEXT CHARACTER SET utf8mb4;
    DECLARE andere TEXT CHARACTER SET utf8mb4;
    DECLARE meldung VARCHAR(512) CHARACTER SET utf8mb4;
    SELECT GROUP_CONCAT(n.name ORDER BY n.name SEPARATOR ' und ') INTO was
    FROM (SELECT 'benutzer' AS name UNION ALL SELECT 'rolle') n
    WHERE NOT EXISTS (SELECT 1 FROM information_schema.TABLES t
                      WHERE t.TABLE_SCHEMA = p_db AND t.TABLE_NAME = n.name
                        AND t.TABLE_TYPE = 'BASE TABLE');
    IF was IS NOT NULL THEN
        SET meldung = LEFT(CONCAT('In der Datenbank ', p_db, ' ist ', was, ' keine Tabelle, ',
                                  'wie das Programm sie anlegt; die Benutzerverwaltung ändert ',
                                  'dort nichts. Der Verwalter des Servers prüft die Datenbank ',
                                  'mit scripts/db-server upgrade ', p_db, '.'), 512);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = meldung;
    END IF;
    -- A right on the whole server stands in both lists: named once.
    SET was = harvelon_konten.bauer(p_db, FALSE);
    SET andere = harvelon_konten.bauer('harvelon_konten', FALSE);
    SET was = IF(was <=> andere, was, CONCAT_WS(', ', was, andere));
    IF was <> '' THEN
        SET meldung = LEFT(CONCAT('Die Benutzerverwaltung von ', p_db, ' ist gesperrt: ', was,
                                  ' darf dort Tabellen, Sichten oder Prozeduren anlegen oder ',
                                  'ersetzen. Erst wenn der Verwalter des Servers dieses Recht ',
                                  'zurückgenommen hat (REVOKE), geht es weiter.'), 512);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = meldung;
    END IF;
END //

-- What every account procedure checks first: that the member database's
-- procedures were made for this version, and that the database is safe to
-- work on.
CREATE OR REPLACE PROCEDURE harvelon_konten.vorab(
    IN p_stand VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
BEGIN
    DECLARE meldung VARCHAR(512) CHARACTER SET utf8mb4;
    IF p_stand IS NULL OR p_stand <> harvelon_konten.stand() THEN
        SET meldung = LEFT(CONCAT('Die Kontoprozeduren der Datenbank ', IFNULL(p_db, ''),
                                  ' passen nicht zu denen des Servers (Stand ',
                                  harvelon_konten.stand(), '); der Verwalter des Servers bringt ',
                                  'sie mit scripts/db-server upgrade ', IFNULL(p_db, ''),
                                  ' auf diesen Stand.'), 512);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = meldung;
    END IF;
    CALL harvelon_konten.sicher(p_db);
END //

-- How many connections at once every account with a right on a member
-- database may hold (the scripts' account_connections says the same), so
-- that one association's accounts cannot take all of the server's.
CREATE OR REPLACE FUNCTION harvelon_konten.verbindungen()
    RETURNS INT DETERMINISTIC SQL SECURITY INVOKER
    RETURN 20 //

-- Every account with a right on a member database holds at most that many
-- connections at once (verbindungen); the administrators keep theirs, and
-- a role, which never logs in, has none to limit.
CREATE OR REPLACE PROCEDURE harvelon_konten.grenze_setzen(
    IN p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
BEGIN
    DECLARE wer TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.wer(p_konto, p_rechner);
    DECLARE hoechstens INT DEFAULT harvelon_konten.verbindungen();
    IF harvelon_konten.grenze(p_konto, p_rechner) NOT BETWEEN 1 AND hoechstens
            AND NOT harvelon_konten.verwalter(p_konto, p_rechner)
            AND NOT harvelon_konten.rolle_ist(p_konto, p_rechner) THEN
        EXECUTE IMMEDIATE CONCAT('ALTER USER ', wer, ' WITH MAX_USER_CONNECTIONS ', hoechstens);
    END IF;
END //

-- Runs the statements of a JSON array in order, each built by the
-- procedures here from names they checked. With still set (putting back
-- after a failure) a statement that fails (its table is gone) does not stop
-- the others. A grant on an account procedure looks the procedure up, which
-- the server counts as calling it again while it runs.
CREATE OR REPLACE PROCEDURE harvelon_konten.ausfuehren(IN p_anweisungen JSON, IN p_still BOOL)
    SQL SECURITY INVOKER
BEGIN
    DECLARE i INT DEFAULT 0;
    DECLARE tiefe INT DEFAULT @@SESSION.max_sp_recursion_depth;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        SET SESSION max_sp_recursion_depth = tiefe;
        RESIGNAL;
    END;
    SET SESSION max_sp_recursion_depth = GREATEST(tiefe, 5);
    WHILE i < IFNULL(JSON_LENGTH(p_anweisungen), 0) DO
        BEGIN
            DECLARE CONTINUE HANDLER FOR SQLEXCEPTION
            BEGIN
                IF NOT p_still THEN
                    RESIGNAL;
                END IF;
            END;
            EXECUTE IMMEDIATE JSON_VALUE(p_anweisungen, CONCAT('$[', i, ']'));
        END;
        SET i = i + 1;
    END WHILE;
    SET SESSION max_sp_recursion_depth = tiefe;
END //

-- Lists are made with GROUP_CONCAT, not JSON_ARRAYAGG, which garbles the
-- umlauts of names read from the grant tables.

-- The statements that take back whatever the account holds in the
-- database, and those that give it again what it holds now (privileges on
-- tables and procedures, which is all that recht grants).
-- A statement text in one collation, whatever its pieces came in.
CREATE OR REPLACE FUNCTION harvelon_konten.text(
    p_text TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    DETERMINISTIC SQL SECURITY INVOKER
    RETURN p_text //

CREATE OR REPLACE FUNCTION harvelon_konten.weg(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS JSON READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE wer TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.wer(p_konto, p_rechner);
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.ident(p_db);
    DECLARE muster VARCHAR(400) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
        DEFAULT harvelon_konten.muster(p_db);
    RETURN (SELECT IFNULL(CONCAT('[', GROUP_CONCAT(JSON_QUOTE(s)), ']'), '[]') FROM (
        SELECT harvelon_konten.text(CONCAT('REVOKE ALL PRIVILEGES ON ',
                                           harvelon_konten.ident(muster), '.* FROM ', wer)) s
        FROM mysql.db d
        WHERE d.User = p_konto AND d.Host = p_rechner AND d.Db = muster
        UNION ALL
        SELECT harvelon_konten.text(CONCAT('REVOKE ALL PRIVILEGES ON ', db, '.',
                                           harvelon_konten.ident(t.Table_name), ' FROM ', wer))
        FROM mysql.tables_priv t
        WHERE t.User = p_konto AND t.Host = p_rechner AND t.Db = p_db
          AND (t.Table_priv <> '' OR t.Column_priv <> '')
        UNION ALL
        SELECT harvelon_konten.text(CONCAT('REVOKE ALL PRIVILEGES ON ', p.Routine_type, ' ',
                                           db, '.', harvelon_konten.ident(p.Routine_name),
                                           ' FROM ', wer))
        FROM mysql.procs_priv p
        WHERE p.User = p_konto AND p.Host = p_rechner AND p.Db = p_db AND p.Proc_priv <> '') a);
END //

CREATE OR REPLACE FUNCTION harvelon_konten.wieder(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS JSON READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE wer TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.wer(p_konto, p_rechner);
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.ident(p_db);
    RETURN (SELECT IFNULL(CONCAT('[', GROUP_CONCAT(JSON_QUOTE(s)), ']'), '[]') FROM (
        SELECT harvelon_konten.text(CONCAT('GRANT ', REPLACE(TRIM(BOTH ',' FROM REPLACE(
                          CONCAT(',', t.Table_priv, ','), ',Grant,', ',')), ',', ', '),
                      ' ON ', db, '.', harvelon_konten.ident(t.Table_name), ' TO ', wer)) s
        FROM mysql.tables_priv t
        WHERE t.User = p_konto AND t.Host = p_rechner AND t.Db = p_db
          AND t.Table_priv NOT IN ('', 'Grant')
        UNION ALL
        SELECT harvelon_konten.text(CONCAT('GRANT ', REPLACE(TRIM(BOTH ',' FROM REPLACE(
                          CONCAT(',', p.Proc_priv, ','), ',Grant,', ',')), ',', ', '),
                      ' ON ', p.Routine_type, ' ', db, '.', harvelon_konten.ident(p.Routine_name),
                      ' TO ', wer))
        FROM mysql.procs_priv p
        WHERE p.User = p_konto AND p.Host = p_rechner AND p.Db = p_db
          AND p.Proc_priv NOT IN ('', 'Grant')) a);
END //

-- The one place that knows what each right may do in a member database:
-- LESEN reads every table and view but the accounts; SCHREIBEN also writes
-- the members with their detail tables, streets and towns and calls the two
-- procedures that insert members and voice-group assignments; ERWEITERT
-- also writes voice groups, number kinds, salutations, the rights and the
-- accounts' descriptive fields, reads the accounts and calls the account
-- procedures. As a JSON array of [kind, name, privileges]: a table or view
-- ("TABLE") with its privileges as the grant tables list them
-- ("Select,Insert,Update,Delete"), a procedure with "Execute".
CREATE OR REPLACE FUNCTION harvelon_konten.recht_satz(
    p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_recht VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS JSON READS SQL DATA SQL SECURITY INVOKER
    RETURN (SELECT IFNULL(CONCAT('[', GROUP_CONCAT(JSON_ARRAY(x.art, x.name, x.rechte)
                                                   ORDER BY x.art, x.name), ']'), '[]')
            FROM (SELECT 'TABLE' AS art, n.name,
                         CONCAT_WS(',', IF(MAX(n.lesen) = 1, 'Select', NULL),
                                   IF(MAX(n.schreiben) = 1, 'Insert,Update,Delete', NULL)) AS rechte
                  FROM (SELECT CONVERT(t.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin AS name,
                               1 AS lesen, 0 AS schreiben
                        FROM information_schema.TABLES t
                        WHERE t.TABLE_SCHEMA = p_db
                          AND (p_recht = 'ERWEITERT' OR t.TABLE_NAME NOT IN ('v_konto', 'benutzer'))
                        UNION ALL
                        SELECT w.n, 0, 1
                        FROM (SELECT 'person' n UNION ALL SELECT 'telefon' UNION ALL SELECT 'ehrung'
                              UNION ALL SELECT 'chor' UNION ALL SELECT 'vorstand'
                              UNION ALL SELECT 'ordnung' UNION ALL SELECT 'strasse'
                              UNION ALL SELECT 'ort') w
                        WHERE p_recht IN ('SCHREIBEN', 'ERWEITERT')
                        UNION ALL
                        SELECT w.n, 0, 1
                        FROM (SELECT 'stimme' n UNION ALL SELECT 'nummer' UNION ALL SELECT 'anrede'
                              UNION ALL SELECT 'rolle' UNION ALL SELECT 'benutzer') w
                        WHERE p_recht = 'ERWEITERT') n
                  GROUP BY n.name
                  UNION ALL
                  SELECT 'PROCEDURE', w.n, 'Execute'
                  FROM (SELECT 'in_person_data' n UNION ALL SELECT 'ordnung_in') w
                  WHERE p_recht IN ('SCHREIBEN', 'ERWEITERT')
                  UNION ALL
                  SELECT 'PROCEDURE', w.n, 'Execute'
                  FROM (SELECT 'konto_anlegen' n UNION ALL SELECT 'konto_aendern'
                        UNION ALL SELECT 'konto_sperren' UNION ALL SELECT 'konto_loeschen'
                        UNION ALL SELECT 'konto_abgleich') w
                  WHERE p_recht = 'ERWEITERT') x) //

-- Gives the account the right (recht_satz) in the database. Takes back
-- whatever the account held there before; when a grant fails, the account
-- gets back what it held.
CREATE OR REPLACE PROCEDURE harvelon_konten.recht_geben(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_recht VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
BEGIN
    DECLARE wer TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.wer(p_konto, p_rechner);
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.ident(p_db);
    DECLARE vorher JSON;
    DECLARE neu JSON;
    DECLARE fehlt VARCHAR(512) CHARACTER SET utf8mb4;
    DECLARE begonnen BOOL DEFAULT FALSE;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF begonnen THEN
            CALL harvelon_konten.ausfuehren(harvelon_konten.weg(p_db, p_konto, p_rechner), TRUE);
            CALL harvelon_konten.ausfuehren(vorher, TRUE);
        END IF;
        RESIGNAL;
    END;
    IF p_recht IS NULL OR p_recht NOT IN ('LESEN', 'SCHREIBEN', 'ERWEITERT') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Unbekanntes Recht.';
    END IF;
    -- All statements are made before the first runs: they change the
    -- tables they are read from.
    SET vorher = harvelon_konten.wieder(p_db, p_konto, p_rechner);
    SELECT IFNULL(CONCAT('[', GROUP_CONCAT(JSON_QUOTE(s)), ']'), '[]') INTO neu FROM (
        SELECT harvelon_konten.text(CONCAT('GRANT ', UPPER(REPLACE(j.rechte, ',', ', ')), ' ON ',
                                           IF(j.art = 'PROCEDURE', 'PROCEDURE ', ''), db, '.',
                                           harvelon_konten.ident(j.name), ' TO ', wer)) s
        FROM JSON_TABLE(harvelon_konten.recht_satz(p_db, p_recht), '$[*]' COLUMNS (
                 art VARCHAR(20) CHARACTER SET utf8mb4 PATH '$[0]',
                 name VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[1]',
                 rechte VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[2]')) j) a;
    -- A table or procedure of the right that is gone stops it before the
    -- account loses anything.
    SELECT CONCAT('In der Datenbank ', p_db, ' fehlt ',
                  IF(j.art = 'PROCEDURE', 'die Prozedur ', 'die Tabelle '), j.name,
                  '; das Recht ', p_recht, ' lässt sich dort nicht geben.')
        INTO fehlt
    FROM JSON_TABLE(harvelon_konten.recht_satz(p_db, p_recht), '$[*]' COLUMNS (
             art VARCHAR(20) CHARACTER SET utf8mb4 PATH '$[0]',
             name VARCHAR(200) CHARACTER SET utf8mb4 PATH '$[1]')) j
    WHERE NOT EXISTS (SELECT 1 FROM information_schema.TABLES t
                      WHERE j.art = 'TABLE' AND t.TABLE_SCHEMA = p_db AND t.TABLE_NAME = j.name)
      AND NOT EXISTS (SELECT 1 FROM information_schema.ROUTINES r
                      WHERE j.art = 'PROCEDURE' AND r.ROUTINE_SCHEMA = p_db
                        AND r.ROUTINE_TYPE = 'PROCEDURE' AND r.ROUTINE_NAME = j.name)
    ORDER BY j.art DESC, j.name LIMIT 1;
    IF fehlt IS NOT NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = fehlt;
    END IF;
    SET begonnen = TRUE;
    CALL harvelon_konten.ausfuehren(harvelon_konten.weg(p_db, p_konto, p_rechner), FALSE);
    CALL harvelon_konten.ausfuehren(neu, FALSE);
    CALL harvelon_konten.grenze_setzen(p_konto, p_rechner);
END //

-- What the rows of an account hold now in the database: its descriptive row
-- and its right in rolle, each with whether it is there; and back again.
CREATE OR REPLACE PROCEDURE harvelon_konten.zeile(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    OUT p_stand JSON)
    SQL SECURITY INVOKER
BEGIN
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.ident(p_db);
    DECLARE rolle_name VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
        DEFAULT harvelon_konten.gross(p_konto);
    SET @hv_konto_stand = NULL;
    EXECUTE IMMEDIATE CONCAT(
        'SELECT JSON_OBJECT(''zeile'', b.konto IS NOT NULL, ''uid'', b.uid, ''gid'', b.gid, ',
        '''system_name'', b.system_name, ''gruppe'', b.gruppe, ''beschrieb'', b.beschrieb, ',
        '''vorname'', b.vorname, ''mittelname'', b.mittelname, ''nachname'', b.nachname, ',
        '''hatte_recht'', EXISTS (SELECT 1 FROM ', db, '.rolle r USE INDEX (hv_tabelle) ',
        'WHERE r.name = ?), ',
        '''recht'', (SELECT r.recht FROM ', db, '.rolle r USE INDEX (hv_tabelle) ',
        'WHERE r.name = ? LIMIT 1)) ',
        'INTO @hv_konto_stand FROM (SELECT 1) x LEFT JOIN ', db, '.benutzer b USE INDEX (hv_tabelle) ',
        'ON b.konto = ? AND b.rechner = ?')
        USING rolle_name, rolle_name, p_konto, p_rechner;
    SET p_stand = @hv_konto_stand;
    SET @hv_konto_stand = NULL;
END //

CREATE OR REPLACE PROCEDURE harvelon_konten.zeile_zurueck(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_stand JSON)
    SQL SECURITY INVOKER
BEGIN
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.ident(p_db);
    DECLARE rolle_name VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
        DEFAULT harvelon_konten.gross(p_konto);
    EXECUTE IMMEDIATE CONCAT('DELETE b FROM ', db, '.benutzer b USE INDEX (hv_tabelle) ',
                             'WHERE b.konto = ? AND b.rechner = ?')
        USING p_konto, p_rechner;
    IF JSON_VALUE(p_stand, '$.zeile') IN ('1', 'true') THEN
        EXECUTE IMMEDIATE CONCAT('INSERT INTO ', db, '.benutzer (konto, rechner, uid, gid, ',
                                 'system_name, gruppe, beschrieb, vorname, mittelname, nachname) ',
                                 'SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM DUAL WHERE NOT EXISTS ',
                                 '(SELECT 1 FROM ', db, '.benutzer USE INDEX (hv_tabelle) WHERE FALSE)')
            USING p_konto, p_rechner, JSON_VALUE(p_stand, '$.uid'), JSON_VALUE(p_stand, '$.gid'),
                  JSON_VALUE(p_stand, '$.system_name'), JSON_VALUE(p_stand, '$.gruppe'),
                  JSON_VALUE(p_stand, '$.beschrieb'), JSON_VALUE(p_stand, '$.vorname'),
                  JSON_VALUE(p_stand, '$.mittelname'), JSON_VALUE(p_stand, '$.nachname');
    END IF;
    IF JSON_VALUE(p_stand, '$.hatte_recht') IN ('1', 'true') THEN
        CALL harvelon_konten.zeile_recht(p_db, rolle_name, JSON_VALUE(p_stand, '$.recht'));
    ELSE
        EXECUTE IMMEDIATE CONCAT('DELETE r FROM ', db, '.rolle r USE INDEX (hv_tabelle) ',
                                 'WHERE r.name = ?') USING rolle_name;
    END IF;
END //

-- Sets the right of a name in rolle: every row of it, or a new one.
CREATE OR REPLACE PROCEDURE harvelon_konten.zeile_recht(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_name VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_recht VARCHAR(30) CHARACTER SET utf8mb4)
    SQL SECURITY INVOKER
BEGIN
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.ident(p_db);
    EXECUTE IMMEDIATE CONCAT('UPDATE ', db, '.rolle USE INDEX (hv_tabelle) SET recht = ? WHERE name = ?')
        USING p_recht, p_name;
    IF ROW_COUNT() = 0 THEN
        SET @hv_konto_da = 0;
        EXECUTE IMMEDIATE CONCAT('SELECT COUNT(*) INTO @hv_konto_da FROM ', db,
                                 '.rolle USE INDEX (hv_tabelle) WHERE name = ?') USING p_name;
        IF @hv_konto_da = 0 THEN
            EXECUTE IMMEDIATE CONCAT('INSERT INTO ', db, '.rolle (name, recht) SELECT ?, ? ',
                                     'FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM ', db,
                                     '.rolle USE INDEX (hv_tabelle) WHERE FALSE)')
                USING p_name, p_recht;
        END IF;
        SET @hv_konto_da = NULL;
    END IF;
END //

-- Writes the descriptive row and the right of an account.
CREATE OR REPLACE PROCEDURE harvelon_konten.zeilen(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_recht VARCHAR(30) CHARACTER SET utf8mb4,
    IN p_uid INT, IN p_gid INT,
    IN p_system_name TEXT CHARACTER SET utf8mb4, IN p_gruppe TEXT CHARACTER SET utf8mb4,
    IN p_beschrieb TEXT CHARACTER SET utf8mb4, IN p_vorname TEXT CHARACTER SET utf8mb4,
    IN p_mittelname TEXT CHARACTER SET utf8mb4, IN p_nachname TEXT CHARACTER SET utf8mb4)
    SQL SECURITY INVOKER
BEGIN
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.ident(p_db);
    DECLARE rolle_name VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
        DEFAULT harvelon_konten.gross(p_konto);
    EXECUTE IMMEDIATE CONCAT('DELETE b FROM ', db, '.benutzer b USE INDEX (hv_tabelle) ',
                             'WHERE b.konto = ? AND b.rechner = ?')
        USING p_konto, p_rechner;
    EXECUTE IMMEDIATE CONCAT('INSERT INTO ', db, '.benutzer (konto, rechner, uid, gid, ',
                             'system_name, gruppe, beschrieb, vorname, mittelname, nachname) ',
                             'SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM DUAL WHERE NOT EXISTS ',
                             '(SELECT 1 FROM ', db, '.benutzer USE INDEX (hv_tabelle) WHERE FALSE)')
        USING p_konto, p_rechner, p_uid, p_gid, p_system_name, p_gruppe, p_beschrieb,
              p_vorname, p_mittelname, p_nachname;
    CALL harvelon_konten.zeile_recht(p_db, rolle_name, p_recht);
END //

-- The account's connection limit (0: the server's), to be put back.
CREATE OR REPLACE FUNCTION harvelon_konten.grenze(
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS INT READS SQL DATA SQL SECURITY INVOKER
    RETURN (SELECT IFNULL(JSON_VALUE(g.Priv, '$.max_user_connections'), 0)
            FROM mysql.global_priv g WHERE g.User = p_konto AND g.Host = p_rechner) //

-- Makes an account of a member database with its right, its descriptive
-- row and its row in rolle; all of it or, after a refusal or failure,
-- nothing. What it drops or puts back on a failure is only what it made
-- itself: an account of the same name that another manager made meanwhile
-- stays as it is.
CREATE OR REPLACE PROCEDURE harvelon_konten.konto_anlegen(
    IN p_stand VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_passwort TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_recht VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_uid INT, IN p_gid INT,
    IN p_system_name TEXT CHARACTER SET utf8mb4, IN p_gruppe TEXT CHARACTER SET utf8mb4,
    IN p_beschrieb TEXT CHARACTER SET utf8mb4, IN p_vorname TEXT CHARACTER SET utf8mb4,
    IN p_mittelname TEXT CHARACTER SET utf8mb4, IN p_nachname TEXT CHARACTER SET utf8mb4)
    SQL SECURITY INVOKER
BEGIN
    DECLARE fehler VARCHAR(200) CHARACTER SET utf8mb4 DEFAULT harvelon_konten.name_fehler(p_konto);
    DECLARE wer TEXT CHARACTER SET utf8mb4;
    DECLARE hoechstens INT DEFAULT harvelon_konten.verbindungen();
    DECLARE rolle_name VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
    DECLARE alte_zeile JSON;
    DECLARE zeilen BOOL DEFAULT FALSE;
    DECLARE angelegt BOOL DEFAULT FALSE;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF angelegt THEN
            EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ', wer);
        END IF;
        IF zeilen THEN
            CALL harvelon_konten.zeile_zurueck(p_db, p_konto, p_rechner, alte_zeile);
        END IF;
        RESIGNAL;
    END;
    CALL harvelon_konten.vorab(p_stand, p_db);
    IF fehler IS NOT NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = fehler;
    END IF;
    IF p_rechner IS NULL OR p_rechner = '' OR CHAR_LENGTH(p_rechner) > 255
            OR p_rechner REGEXP '[\\x{00}-\\x{20}\\x{7f}-\\x{9f}]' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Der Rechner des Benutzers ist ungültig.';
    END IF;
    IF p_passwort IS NULL OR p_passwort = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Das Passwort darf nicht leer sein.';
    END IF;
    SET fehler = harvelon_konten.passwort_fehler(p_passwort);
    IF fehler IS NOT NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = fehler;
    END IF;
    IF p_recht IS NULL OR p_recht NOT IN ('LESEN', 'SCHREIBEN', 'ERWEITERT') THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Das Recht muss LESEN, SCHREIBEN oder ERWEITERT sein.';
    END IF;
    SET wer = harvelon_konten.wer(p_konto, p_rechner);
    SET rolle_name = harvelon_konten.gross(p_konto);
    -- The same name on another host is the same user; of another database
    -- or of the server's administration it is not ours to take.
    IF EXISTS (SELECT 1 FROM mysql.global_priv g
               WHERE g.User = p_konto AND NOT harvelon_konten.eigen(p_db, g.User, g.Host)) THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Der Benutzername ist auf dem Server schon vergeben.';
    END IF;
    IF EXISTS (SELECT 1 FROM mysql.global_priv g
               WHERE g.User = p_konto AND g.Host = p_rechner) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Diesen Benutzer gibt es schon.';
    END IF;
    -- Two names that differ only in case would share one row of rolle.
    IF EXISTS (SELECT 1 FROM mysql.global_priv g
               WHERE harvelon_konten.gross(g.User) = rolle_name AND g.User <> p_konto
                 AND harvelon_konten.eigen(p_db, g.User, g.Host)) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
            'Es gibt schon einen Benutzer, dessen Name sich nur in Gross- und Kleinschreibung unterscheidet.';
    END IF;
    CALL harvelon_konten.zeile(p_db, p_konto, p_rechner, alte_zeile);
    SET zeilen = TRUE;
    CALL harvelon_konten.zeilen(p_db, p_konto, p_rechner, p_recht, p_uid, p_gid, p_system_name,
                                p_gruppe, p_beschrieb, p_vorname, p_mittelname, p_nachname);
    -- Another manager may have made the name since the checks above.
    BEGIN
        DECLARE EXIT HANDLER FOR 1396
            SIGNAL SQLSTATE '45000'
                SET MESSAGE_TEXT = 'Der Benutzername ist auf dem Server schon vergeben.';
        EXECUTE IMMEDIATE CONCAT('CREATE USER ', wer, ' IDENTIFIED BY ', QUOTE(p_passwort),
                                 ' WITH MAX_USER_CONNECTIONS ', hoechstens);
    END;
    SET angelegt = TRUE;
    CALL harvelon_konten.recht_geben(p_db, p_konto, p_rechner, p_recht);
END //

-- Changes an account of a member database: the password (none: as it is),
-- the right, the descriptive row and the row in rolle. A failure after the
-- first step puts back what this call had done before it, and nothing else.
CREATE OR REPLACE PROCEDURE harvelon_konten.konto_aendern(
    IN p_stand VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_passwort TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_recht VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_uid INT, IN p_gid INT,
    IN p_system_name TEXT CHARACTER SET utf8mb4, IN p_gruppe TEXT CHARACTER SET utf8mb4,
    IN p_beschrieb TEXT CHARACTER SET utf8mb4, IN p_vorname TEXT CHARACTER SET utf8mb4,
    IN p_mittelname TEXT CHARACTER SET utf8mb4, IN p_nachname TEXT CHARACTER SET utf8mb4)
    SQL SECURITY INVOKER
BEGIN
    DECLARE wer TEXT CHARACTER SET utf8mb4;
    DECLARE hoechstens INT DEFAULT harvelon_konten.verbindungen();
    DECLARE plugin TEXT CHARACTER SET utf8mb4;
    DECLARE anmeldung TEXT CHARACTER SET utf8mb4;
    DECLARE kennung TEXT CHARACTER SET utf8mb4;
    DECLARE alte_grenze INT;
    DECLARE fehler VARCHAR(200) CHARACTER SET utf8mb4;
    DECLARE recht_vorher VARCHAR(30) CHARACTER SET utf8mb4;
    DECLARE alte_zeile JSON;
    DECLARE konto_neu BOOL DEFAULT FALSE;
    DECLARE passwort_neu BOOL DEFAULT FALSE;
    DECLARE recht_neu BOOL DEFAULT FALSE;
    DECLARE zeilen BOOL DEFAULT FALSE;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF zeilen THEN
            CALL harvelon_konten.zeile_zurueck(p_db, p_konto, p_rechner, alte_zeile);
        END IF;
        IF recht_neu THEN
            CALL harvelon_konten.recht_geben(p_db, p_konto, p_rechner, recht_vorher);
        END IF;
        IF konto_neu THEN
            EXECUTE IMMEDIATE CONCAT('ALTER USER ', wer,
                                     IF(passwort_neu, CONCAT(' IDENTIFIED VIA ', anmeldung,
                                                             ' USING ', QUOTE(kennung)), ''),
                                     ' WITH MAX_USER_CONNECTIONS ', alte_grenze);
        END IF;
        RESIGNAL;
    END;
    CALL harvelon_konten.vorab(p_stand, p_db);
    CALL harvelon_konten.pruefen(p_db, p_konto, p_rechner);
    IF p_recht IS NULL OR p_recht NOT IN ('LESEN', 'SCHREIBEN', 'ERWEITERT') THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Das Recht muss LESEN, SCHREIBEN oder ERWEITERT sein.';
    END IF;
    IF p_passwort IS NOT NULL AND p_passwort <> '' THEN
        SET fehler = harvelon_konten.passwort_fehler(p_passwort);
        IF fehler IS NOT NULL THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = fehler;
        END IF;
    END IF;
    SET wer = harvelon_konten.wer(p_konto, p_rechner);
    SELECT JSON_VALUE(g.Priv, '$.plugin'), IFNULL(JSON_VALUE(g.Priv, '$.authentication_string'), '')
        INTO plugin, kennung
        FROM mysql.global_priv g WHERE g.User = p_konto AND g.Host = p_rechner;
    SET anmeldung = harvelon_konten.ident(plugin);
    SET alte_grenze = harvelon_konten.grenze(p_konto, p_rechner);
    SET recht_vorher = harvelon_konten.recht_ist(p_db, p_konto, p_rechner);
    CALL harvelon_konten.zeile(p_db, p_konto, p_rechner, alte_zeile);
    IF p_passwort IS NOT NULL AND p_passwort <> '' THEN
        IF plugin IS NULL THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
                'Die Anmeldeart des Benutzers ist unbekannt; sein Passwort wird hier nicht geändert.';
        END IF;
        EXECUTE IMMEDIATE CONCAT('ALTER USER ', wer, ' IDENTIFIED BY ', QUOTE(p_passwort),
                                 ' WITH MAX_USER_CONNECTIONS ', hoechstens);
        SET passwort_neu = TRUE;
    ELSE
        EXECUTE IMMEDIATE CONCAT('ALTER USER ', wer, ' WITH MAX_USER_CONNECTIONS ', hoechstens);
    END IF;
    SET konto_neu = TRUE;
    CALL harvelon_konten.recht_geben(p_db, p_konto, p_rechner, p_recht);
    SET recht_neu = TRUE;
    SET zeilen = TRUE;
    CALL harvelon_konten.zeilen(p_db, p_konto, p_rechner, p_recht, p_uid, p_gid, p_system_name,
                                p_gruppe, p_beschrieb, p_vorname, p_mittelname, p_nachname);
END //

-- Locks or unlocks an account of a member database.
CREATE OR REPLACE PROCEDURE harvelon_konten.konto_sperren(
    IN p_stand VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_aktiv BOOL)
    SQL SECURITY INVOKER
BEGIN
    DECLARE wer TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.wer(p_konto, p_rechner);
    DECLARE hoechstens INT DEFAULT harvelon_konten.verbindungen();
    CALL harvelon_konten.vorab(p_stand, p_db);
    CALL harvelon_konten.pruefen(p_db, p_konto, p_rechner);
    EXECUTE IMMEDIATE CONCAT('ALTER USER ', wer,
                             ' WITH MAX_USER_CONNECTIONS ', hoechstens,
                             IF(p_aktiv, ' ACCOUNT UNLOCK', ' ACCOUNT LOCK'));
END //

-- Drops an account of a member database with its descriptive row, and its
-- row in rolle when no other account of that database goes by that name.
CREATE OR REPLACE PROCEDURE harvelon_konten.konto_loeschen(
    IN p_stand VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
BEGIN
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.ident(p_db);
    DECLARE wer TEXT CHARACTER SET utf8mb4 DEFAULT harvelon_konten.wer(p_konto, p_rechner);
    DECLARE rolle_name VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
    DECLARE alte_zeile JSON;
    DECLARE zeilen BOOL DEFAULT FALSE;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF zeilen THEN
            CALL harvelon_konten.zeile_zurueck(p_db, p_konto, p_rechner, alte_zeile);
        END IF;
        RESIGNAL;
    END;
    CALL harvelon_konten.vorab(p_stand, p_db);
    CALL harvelon_konten.pruefen(p_db, p_konto, p_rechner);
    SET rolle_name = harvelon_konten.gross(p_konto);
    CALL harvelon_konten.zeile(p_db, p_konto, p_rechner, alte_zeile);
    SET zeilen = TRUE;
    EXECUTE IMMEDIATE CONCAT('DELETE b FROM ', db, '.benutzer b USE INDEX (hv_tabelle) ',
                             'WHERE b.konto = ? AND b.rechner = ?')
        USING p_konto, p_rechner;
    IF NOT EXISTS (SELECT 1 FROM mysql.global_priv g
                   WHERE harvelon_konten.gross(g.User) = rolle_name
                     AND NOT (g.User = p_konto AND g.Host = p_rechner)
                     AND harvelon_konten.eigen(p_db, g.User, g.Host)) THEN
        EXECUTE IMMEDIATE CONCAT('DELETE r FROM ', db, '.rolle r USE INDEX (hv_tabelle) ',
                                 'WHERE r.name = ?') USING rolle_name;
    END IF;
    EXECUTE IMMEDIATE CONCAT('DROP USER ', wer);
END //

-- Gives every account of a member database on the server the right that
-- the program reads for it from rolle, where it does not hold exactly that
-- right's grants (recht_hat). Every account's right is worked out before
-- the first is changed; when a change fails, the accounts changed before it
-- get back the grants they held. Names afterwards, as one German sentence
-- each, the rows of rolle it could not put in force: their account holds a
-- right here and elsewhere, so it is not this database's to change.
CREATE OR REPLACE PROCEDURE harvelon_konten.konto_abgleich(
    IN p_stand VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
BEGIN
    DECLARE konten JSON;
    DECLARE plan JSON DEFAULT JSON_ARRAY();
    DECLARE fremd JSON DEFAULT JSON_ARRAY();
    DECLARE i INT DEFAULT 0;
    DECLARE erledigt INT DEFAULT 0;
    DECLARE k VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
    DECLARE h VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
    DECLARE soll VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
    DECLARE ist VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        WHILE erledigt > 0 DO
            SET erledigt = erledigt - 1;
            SET k = JSON_VALUE(plan, CONCAT('$[', erledigt, '][0]'));
            SET h = JSON_VALUE(plan, CONCAT('$[', erledigt, '][1]'));
            CALL harvelon_konten.ausfuehren(harvelon_konten.weg(p_db, k, h), TRUE);
            CALL harvelon_konten.ausfuehren(JSON_EXTRACT(plan, CONCAT('$[', erledigt, '][3]')),
                                            TRUE);
        END WHILE;
        RESIGNAL;
    END;
    CALL harvelon_konten.vorab(p_stand, p_db);
    SELECT CONCAT('[', GROUP_CONCAT(JSON_ARRAY(g.User, g.Host,
                                               harvelon_konten.eigen(p_db, g.User, g.Host))), ']')
        INTO konten
        FROM mysql.global_priv g WHERE harvelon_konten.hier(p_db, g.User, g.Host);
    WHILE i < IFNULL(JSON_LENGTH(konten), 0) DO
        SET k = JSON_VALUE(konten, CONCAT('$[', i, '][0]'));
        SET h = JSON_VALUE(konten, CONCAT('$[', i, '][1]'));
        CALL harvelon_konten.recht_von(p_db, k, soll);
        IF JSON_VALUE(konten, CONCAT('$[', i, '][2]')) IN ('1', 'true') THEN
            CALL harvelon_konten.grenze_setzen(k, h);
            -- One grant missing or one more is a change: the account gets its
            -- right again, whole.
            IF NOT harvelon_konten.recht_hat(p_db, k, h, soll, TRUE) THEN
                SET plan = JSON_ARRAY_APPEND(plan, '$', JSON_ARRAY(k, h, soll,
                                             harvelon_konten.wieder(p_db, k, h)));
            END IF;
        ELSE
            SET ist = harvelon_konten.recht_ist(p_db, k, h);
            IF soll <> ist THEN
                SET fremd = JSON_ARRAY_APPEND(fremd, '$', CONCAT(
                    'Das Recht ', soll, ' von "', harvelon_konten.gross(k), '" gilt auf dem ',
                    'Server nicht: das Konto ', k, '@', h, ' hat auch Rechte in einer anderen ',
                    'Datenbank und behält hier ', ist, '; ändern kann es nur der Verwalter des ',
                    'Servers.'));
            END IF;
        END IF;
        SET i = i + 1;
    END WHILE;
    WHILE erledigt < JSON_LENGTH(plan) DO
        CALL harvelon_konten.recht_geben(p_db, JSON_VALUE(plan, CONCAT('$[', erledigt, '][0]')),
                                   JSON_VALUE(plan, CONCAT('$[', erledigt, '][1]')),
                                   JSON_VALUE(plan, CONCAT('$[', erledigt, '][2]')));
        SET erledigt = erledigt + 1;
    END WHILE;
    IF JSON_LENGTH(fremd) > 0 THEN
        SELECT j.hinweis
        FROM JSON_TABLE(fremd, '$[*]' COLUMNS (hinweis TEXT CHARACTER SET utf8mb4 PATH '$')) j;
    END IF;
END //

-- For the server's administrator: gives an account its right in a member
-- database, taking back what it held there before.
CREATE OR REPLACE PROCEDURE harvelon_konten.konto_recht(
    IN p_stand VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_recht VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
BEGIN
    CALL harvelon_konten.vorab(p_stand, p_db);
    CALL harvelon_konten.recht_geben(p_db, p_konto, p_rechner, p_recht);
END //

-- The entry points that the procedures of the previous version call: they
-- only say that the member database needs its upgrade.
CREATE OR REPLACE PROCEDURE harvelon_konten.anlegen(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, IN p_konto TEXT, IN p_rechner TEXT, IN p_passwort TEXT,
    IN p_recht VARCHAR(200), IN p_uid INT, IN p_gid INT, IN p_system_name TEXT,
    IN p_gruppe TEXT, IN p_beschrieb TEXT, IN p_vorname TEXT, IN p_mittelname TEXT,
    IN p_nachname TEXT)
    SQL SECURITY INVOKER
    CALL harvelon_konten.vorab(NULL, p_db) //
CREATE OR REPLACE PROCEDURE harvelon_konten.aendern(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, IN p_konto TEXT, IN p_rechner TEXT, IN p_passwort TEXT,
    IN p_recht VARCHAR(200), IN p_uid INT, IN p_gid INT, IN p_system_name TEXT,
    IN p_gruppe TEXT, IN p_beschrieb TEXT, IN p_vorname TEXT, IN p_mittelname TEXT,
    IN p_nachname TEXT)
    SQL SECURITY INVOKER
    CALL harvelon_konten.vorab(NULL, p_db) //
CREATE OR REPLACE PROCEDURE harvelon_konten.sperren(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, IN p_konto TEXT, IN p_rechner TEXT, IN p_aktiv BOOL)
    SQL SECURITY INVOKER
    CALL harvelon_konten.vorab(NULL, p_db) //
CREATE OR REPLACE PROCEDURE harvelon_konten.loeschen(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, IN p_konto TEXT, IN p_rechner TEXT)
    SQL SECURITY INVOKER
    CALL harvelon_konten.vorab(NULL, p_db) //
CREATE OR REPLACE PROCEDURE harvelon_konten.abgleich(IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
    CALL harvelon_konten.vorab(NULL, p_db) //
CREATE OR REPLACE PROCEDURE harvelon_konten.recht(
    IN p_db VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, IN p_konto TEXT, IN p_rechner TEXT, IN p_recht VARCHAR(30))
    SQL SECURITY INVOKER
    CALL harvelon_konten.vorab(NULL, p_db) //

-- This member database's side: the five account procedures, which its
-- managing accounts call and which run with the loader's rights for that
-- alone, and konto_recht and the readers for the administrator, with the
-- caller's rights.

CREATE OR REPLACE PROCEDURE konto_anlegen(
    IN p_konto TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_passwort TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_recht VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_uid INT, IN p_gid INT,
    IN p_system_name TEXT CHARACTER SET utf8mb4, IN p_gruppe TEXT CHARACTER SET utf8mb4,
    IN p_beschrieb TEXT CHARACTER SET utf8mb4, IN p_vorname TEXT CHARACTER SET utf8mb4,
    IN p_mittelname TEXT CHARACTER SET utf8mb4, IN p_nachname TEXT CHARACTER SET utf8mb4)
    SQL SECURITY DEFINER
    CALL harvelon_konten.konto_anlegen('1.8.5.0', DATABASE(), p_konto, p_rechner, p_passwort, p_recht, p_uid,
                                 p_gid, p_system_name, p_gruppe, p_beschrieb, p_vorname,
                                 p_mittelname, p_nachname) //

CREATE OR REPLACE PROCEDURE konto_aendern(
    IN p_konto TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_passwort TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_recht VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_uid INT, IN p_gid INT,
    IN p_system_name TEXT CHARACTER SET utf8mb4, IN p_gruppe TEXT CHARACTER SET utf8mb4,
    IN p_beschrieb TEXT CHARACTER SET utf8mb4, IN p_vorname TEXT CHARACTER SET utf8mb4,
    IN p_mittelname TEXT CHARACTER SET utf8mb4, IN p_nachname TEXT CHARACTER SET utf8mb4)
    SQL SECURITY DEFINER
    CALL harvelon_konten.konto_aendern('1.8.5.0', DATABASE(), p_konto, p_rechner, p_passwort, p_recht, p_uid,
                                 p_gid, p_system_name, p_gruppe, p_beschrieb, p_vorname,
                                 p_mittelname, p_nachname) //

CREATE OR REPLACE PROCEDURE konto_sperren(
    IN p_konto TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_aktiv BOOL)
    SQL SECURITY DEFINER
    CALL harvelon_konten.konto_sperren('1.8.5.0', DATABASE(), p_konto, p_rechner, p_aktiv) //

CREATE OR REPLACE PROCEDURE konto_loeschen(
    IN p_konto TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY DEFINER
    CALL harvelon_konten.konto_loeschen('1.8.5.0', DATABASE(), p_konto, p_rechner) //

CREATE OR REPLACE PROCEDURE konto_abgleich()
    SQL SECURITY DEFINER
    CALL harvelon_konten.konto_abgleich('1.8.5.0', DATABASE()) //

-- For the server's administrator: gives an account its right here
-- (LESEN, SCHREIBEN or ERWEITERT), taking back what it held here before.
CREATE OR REPLACE PROCEDURE konto_recht(
    IN p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    IN p_recht VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    SQL SECURITY INVOKER
    CALL harvelon_konten.konto_recht('1.8.5.0', DATABASE(), p_konto, p_rechner, p_recht) //

CREATE OR REPLACE FUNCTION konto_eigen(
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS BOOL READS SQL DATA SQL SECURITY INVOKER
    RETURN harvelon_konten.eigen(DATABASE(), p_konto, p_rechner) //

CREATE OR REPLACE FUNCTION konto_recht_ist(
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin,
    p_rechner VARCHAR(300) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(30) CHARACTER SET utf8mb4 READS SQL DATA SQL SECURITY INVOKER
    RETURN harvelon_konten.recht_ist(DATABASE(), p_konto, p_rechner) //

CREATE OR REPLACE FUNCTION konto_gross(
    p_konto VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    DETERMINISTIC SQL SECURITY INVOKER
    RETURN harvelon_konten.gross(p_konto) //

CREATE OR REPLACE FUNCTION konto_soll(
    p_recht VARCHAR(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin)
    RETURNS VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
    DETERMINISTIC SQL SECURITY INVOKER
    RETURN harvelon_konten.soll(p_recht) //

-- This database's accounts, for the managing accounts only: name, host,
-- right on the server and whether they may log in; no password hash. The
-- database's name stands in it as text: inside a view, DATABASE() is the
-- reader's.
BEGIN NOT ATOMIC
    DECLARE db TEXT CHARACTER SET utf8mb4 DEFAULT QUOTE(DATABASE());
    EXECUTE IMMEDIATE CONCAT(
        'CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_konto AS ',
        'SELECT CONVERT(g.User USING utf8mb4) COLLATE utf8mb4_nopad_bin AS konto, ',
        'CONVERT(g.Host USING utf8mb4) COLLATE utf8mb4_nopad_bin AS rechner, ',
        'harvelon_konten.recht_ist(', db, ', g.User, g.Host) AS standard_rolle, ',
        'IF(IFNULL(JSON_VALUE(g.Priv, ''$.account_locked''), ''false'') IN (''1'', ''true''), 0, 1) ',
        'AS aktiv ',
        'FROM mysql.global_priv g ',
        'WHERE harvelon_konten.eigen(', db, ', g.User, g.Host)');
END //

DELIMITER ;

-- The database is now at this version; the program refuses an older one.
-- Written last, so a run that stopped half-way leaves the older version.
INSERT INTO rolle (name, recht)
SELECT 'ver_db', '1.8.5.0' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM rolle WHERE name = 'ver_db');
UPDATE rolle SET recht = '1.8.5.0' WHERE name = 'ver_db';

SET foreign_key_checks = 1;
