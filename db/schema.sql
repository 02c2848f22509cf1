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
-- Character set utf8mb4 with utf8mb4_unicode_ci everywhere: the same collation
-- as the database and the server, so columns, procedure parameters and the
-- client's literals never meet in an illegal mix of collations. It sorts
-- umlauts as their base letters (German dictionary order) and compares
-- without regard to case, which the search and the name lookups rely on.
-- Only BEMERKUNG differs: it keeps the bytes of the Windows-1252 code page
-- (MariaDB's latin1).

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
-- (plain ASCII: the server hands it on in any character set).
DELIMITER //
CREATE OR REPLACE PROCEDURE refuse_in_use(IN used INT, IN what VARCHAR(40))
BEGIN
    DECLARE message VARCHAR(128) DEFAULT
        CONCAT(what, ' wird noch von Mitgliedern verwendet und kann nicht entfernt werden.');
    IF used THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = message;
    END IF;
END //
DELIMITER ;

CREATE OR REPLACE TRIGGER tr_stimme_in_use BEFORE DELETE ON stimme FOR EACH ROW
    CALL refuse_in_use(EXISTS (SELECT 1 FROM ordnung WHERE STIMME_FK = OLD.STIMME_PK),
                       'Die Kategorie');
CREATE OR REPLACE TRIGGER tr_strasse_in_use BEFORE DELETE ON strasse FOR EACH ROW
    CALL refuse_in_use(EXISTS (SELECT 1 FROM person WHERE STRASSE_FK = OLD.STRASSE_PK),
                       'Die Strasse');
CREATE OR REPLACE TRIGGER tr_ort_in_use BEFORE DELETE ON ort FOR EACH ROW
    CALL refuse_in_use(EXISTS (SELECT 1 FROM person WHERE ORT_FK = OLD.ORT_PK), 'Der Ort');
CREATE OR REPLACE TRIGGER tr_nummer_in_use BEFORE DELETE ON nummer FOR EACH ROW
    CALL refuse_in_use(EXISTS (SELECT 1 FROM telefon WHERE NUMMER_FK = OLD.NUMMER_PK),
                       'Die Nummernart');
CREATE OR REPLACE TRIGGER tr_anrede_in_use BEFORE DELETE ON anrede FOR EACH ROW
    CALL refuse_in_use(EXISTS (SELECT 1 FROM person WHERE ANREDE_FK = OLD.ANREDE_PK),
                       'Die Anrede');

-- Rights of the database users (names upper-cased, as long as the server's
-- account names) and the two version rows.
-- Column order matters: the rights editor inserts "values (:user, :rol)".
CREATE TABLE IF NOT EXISTS rolle (
    name  VARCHAR(80) NOT NULL,
    recht VARCHAR(30) NULL,
    PRIMARY KEY (name)
) ENGINE = InnoDB DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci;

-- Older databases: names as long as above, texts as above.
ALTER TABLE rolle DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_unicode_ci,
    MODIFY name VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NOT NULL,
    MODIFY recht VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NULL;

-- The version rows, each only where it is missing: a database keeps the texts
-- it has. ver_db is set at the very end, once everything above is in place.
INSERT INTO rolle (name, recht)
SELECT 'ver_prog', '2.4.1.0' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM rolle WHERE name = 'ver_prog');

-- Descriptive fields of the accounts that the user administration manages.
-- The server keeps the account itself (name, host, password, role, lock);
-- names compare as the server compares account names, byte for byte.
CREATE TABLE IF NOT EXISTS benutzer (
    konto       VARCHAR(80)  NOT NULL COLLATE utf8mb4_bin,
    rechner     VARCHAR(255) NOT NULL COLLATE utf8mb4_bin,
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

-- Views. Lookups are outer joins: a person whose street, town or salutation
-- is 0 or gone still has its row.

-- One row per person. format_ehre is 'Ja' for an honorary member and empty
-- otherwise; format_gebdat is dd.mm.yyyy, empty without a birth date.
CREATE OR REPLACE VIEW v_person AS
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
CREATE OR REPLACE VIEW v_person_export AS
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
CREATE OR REPLACE VIEW v_geburtstagsliste AS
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
CREATE OR REPLACE VIEW v_jahr AS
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

-- The server's accounts whose default role is one of the program's three
-- roles, with that role and whether they may log in; no password hash. It
-- reads the server's account table with the rights of whoever loaded this
-- schema.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_konto AS
SELECT CONVERT(g.User USING utf8mb4) COLLATE utf8mb4_bin AS konto,
       CONVERT(g.Host USING utf8mb4) COLLATE utf8mb4_bin AS rechner,
       CONVERT(JSON_VALUE(g.Priv, '$.default_role') USING utf8mb4)
           COLLATE utf8mb4_unicode_ci AS standard_rolle,
       IF(IFNULL(JSON_VALUE(g.Priv, '$.account_locked'), 'false') IN ('1', 'true'), 0, 1)
           AS aktiv
FROM mysql.global_priv g
WHERE JSON_VALUE(g.Priv, '$.default_role') IN ('LESEN', 'SCHREIBEN', 'ERWEITERT')
  AND IFNULL(JSON_VALUE(g.Priv, '$.is_role'), 'false') NOT IN ('1', 'true');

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
BEGIN
    INSERT INTO ordnung (PERSON_FK, STIMME_FK)
    SELECT person_id, s.STIMME_PK
    FROM stimme s
    WHERE s.ART_STIMME = kat
    ORDER BY s.STIMME_PK
    LIMIT 1;
END //


-- Makes rolle_name, which the caller has just granted to the account (and so
-- may give), the account's default role, and takes the program's other two
-- roles back from it. Setting another account's default role needs write
-- access to the server's account tables, which the managing accounts do not
-- get; this procedure runs with the rights of whoever loaded this schema and
-- does nothing else.
CREATE OR REPLACE PROCEDURE konto_rolle(
    IN p_konto VARCHAR(80),
    IN p_rechner VARCHAR(255),
    IN rolle_name VARCHAR(30))
    SQL SECURITY DEFINER
BEGIN
    DECLARE konto_text TEXT DEFAULT CONCAT(QUOTE(p_konto), '@', QUOTE(p_rechner));
    IF rolle_name NOT IN ('LESEN', 'SCHREIBEN', 'ERWEITERT') OR NOT EXISTS (
            SELECT 1 FROM mysql.roles_mapping m
            WHERE m.User = p_konto AND m.Host = p_rechner AND m.Role = rolle_name) THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Die Rolle ist dem Konto nicht zugeteilt';
    END IF;
    -- The roles to take back are read before the first is taken.
    SET @hv_konto_alte = (SELECT GROUP_CONCAT(m.Role) FROM mysql.roles_mapping m
                          WHERE m.User = p_konto AND m.Host = p_rechner
                            AND m.Role IN ('LESEN', 'SCHREIBEN', 'ERWEITERT')
                            AND m.Role <> rolle_name);
    FOR r IN (SELECT 'LESEN' AS name UNION ALL SELECT 'SCHREIBEN' UNION ALL SELECT 'ERWEITERT') DO
        IF FIND_IN_SET(r.name, IFNULL(@hv_konto_alte, '')) > 0 THEN
            SET @hv_konto_sql = CONCAT('REVOKE ', r.name, ' FROM ', konto_text);
            PREPARE s FROM @hv_konto_sql; EXECUTE s; DEALLOCATE PREPARE s;
        END IF;
    END FOR;
    SET @hv_konto_sql = CONCAT('SET DEFAULT ROLE ', rolle_name, ' FOR ', konto_text);
    PREPARE s FROM @hv_konto_sql; EXECUTE s; DEALLOCATE PREPARE s;
    SET @hv_konto_sql = NULL, @hv_konto_alte = NULL;
END //

DELIMITER ;

-- The database is now at this version; the program refuses an older one.
-- Written last, so a run that stopped half-way leaves the older version.
INSERT INTO rolle (name, recht)
SELECT 'ver_db', '1.8.0.0' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM rolle WHERE name = 'ver_db');
UPDATE rolle SET recht = '1.8.0.0' WHERE name = 'ver_db';

SET foreign_key_checks = 1;
