-- N generated members shaped like the demo, in a member database fresh from
-- db/schema.sql: voice groups, towns and streets, 1 to 3 phone numbers
-- each, honours, other choirs, board functions, remarks. Set-based inserts
-- over MariaDB's Sequence engine; values come from CRC32 of the row number,
-- so the same N always gives the same data. Run in that database
-- (scripts/db-bulk).
-- Set by the caller: @n, the number of members, 1 to 9999999.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;
SET SESSION sql_mode = REPLACE(@@sql_mode, 'NO_BACKSLASH_ESCAPES', '');
-- Every row below refers to a person inserted before it.
SET foreign_key_checks = 0;
SET unique_checks = 0;
START TRANSACTION;

INSERT INTO stimme (STIMME_PK, ART_STIMME) VALUES
    (1, 'Sopran'), (2, 'Alt'), (3, 'Tenor'), (4, 'Bass'), (5, 'Förderer');
INSERT INTO nummer (NUMMER_PK, ART_NUMMER) VALUES
    (1, 'Privat'), (2, 'Mobil'), (3, 'Geschäftlich'), (4, 'Fax');
INSERT INTO anrede (ANREDE_PK, ANREDE_NAME) VALUES
    (1, 'Herr'), (2, 'Frau'), (3, 'Herr Dr.'), (4, 'Frau Dr.'), (5, 'Familie');
INSERT INTO ort (ORT_PK, PLZ, ORTNAME) VALUES
    (1, 64720, 'Michelstadt'), (2, 64711, 'Erbach'), (3, 64732, 'Bad König'),
    (4, 64385, 'Reichelsheim'), (5, 64395, 'Brensbach'), (6, 64739, 'Höchst i. Odw.'),
    (7, 64747, 'Breuberg'), (8, 64750, 'Lützelbach'), (9, 64407, 'Fränkisch-Crumbach'),
    (10, 64756, 'Mossautal'), (11, 64743, 'Oberzent'), (12, 64754, 'Hesseneck');
INSERT INTO strasse (STRASSE_PK, STR_NAME) VALUES
    (1, 'Hauptstraße'), (2, 'Bahnhofstraße'), (3, 'Kirchgasse'), (4, 'Schulstraße'),
    (5, 'Am Marktplatz'), (6, 'Lindenweg'), (7, 'Odenwaldstraße'), (8, 'Mühlweg'),
    (9, 'Gartenstraße'), (10, 'Brunnenweg'), (11, 'Am Sportplatz'), (12, 'Erbacher Straße'),
    (13, 'Friedhofstraße'), (14, 'Rosenweg'), (15, 'Ringstraße'), (16, 'Wiesenweg'),
    (17, 'Burgstraße'), (18, 'Talstraße'), (19, 'Berliner Straße'), (20, 'Goethestraße'),
    (21, 'Schillerstraße'), (22, 'Jahnstraße'), (23, 'Waldstraße'), (24, 'Am Kirchberg'),
    (25, 'Mümlingstraße'), (26, 'Im Grund'), (27, 'Frankfurter Straße'), (28, 'Steinweg'),
    (29, 'Obere Pforte'), (30, 'Am Hollerbusch'), (31, 'Eulbacher Straße'), (32, 'Zeller Weg');

-- r1..r6: independent pseudo-random numbers per member.
INSERT INTO person (PERSON_PK, NAME, VORNAME, STRASSE_FK, ORT_FK, ANREDE_FK, HAUS_NR,
                    ADR_ZUSATZ, GEBURTSDATUM, EINTRITSJAHR, EHRENMITGLIED, GEWORBEN, BEMERKUNG)
SELECT
    seq,
    ELT(1 + r1 % 60,
        'Müller', 'Schmidt', 'Schneider', 'Fischer', 'Weber', 'Meyer', 'Wagner', 'Becker',
        'Schulz', 'Hoffmann', 'Schäfer', 'Koch', 'Bauer', 'Richter', 'Klein', 'Wolf',
        'Schröder', 'Neumann', 'Schwarz', 'Zimmermann', 'Braun', 'Krüger', 'Hofmann',
        'Hartmann', 'Lange', 'Schmitt', 'Werner', 'Krause', 'Meier', 'Lehmann', 'Köhler',
        'Herrmann', 'König', 'Walter', 'Mayer', 'Huber', 'Kaiser', 'Fuchs', 'Peters',
        'Lang', 'Scholz', 'Möller', 'Weiß', 'Jung', 'Hahn', 'Vogel', 'Friedrich', 'Keller',
        'Günther', 'Frank', 'Berger', 'Winkler', 'Roth', 'Beck', 'Lorenz', 'Jäger',
        'Groß', 'Dörr', 'Rößler', 'Bräutigam'),
    IF(female,
       ELT(1 + r2 % 30,
           'Anna', 'Maria', 'Ursula', 'Monika', 'Petra', 'Elisabeth', 'Sabine', 'Renate',
           'Helga', 'Karin', 'Brigitte', 'Ingrid', 'Erika', 'Andrea', 'Gisela', 'Claudia',
           'Susanne', 'Gabriele', 'Christa', 'Hildegard', 'Birgit', 'Jutta', 'Doris',
           'Bärbel', 'Käthe', 'Lena', 'Sophie', 'Hannah', 'Johanna', 'Charlotte'),
       ELT(1 + r2 % 30,
           'Peter', 'Wolfgang', 'Michael', 'Werner', 'Klaus', 'Thomas', 'Manfred', 'Helmut',
           'Jürgen', 'Heinz', 'Gerhard', 'Andreas', 'Dieter', 'Hans', 'Günter', 'Horst',
           'Uwe', 'Walter', 'Frank', 'Stefan', 'Bernd', 'Karl-Heinz', 'Rolf', 'Jörg',
           'Josef', 'Georg', 'Lukas', 'Jonas', 'Björn', 'Philipp')),
    1 + r3 % 32,
    1 + r4 % 12,
    CASE WHEN r5 % 200 = 0 THEN 0
         WHEN r5 % 50 = 1 THEN IF(female, 4, 3)
         WHEN r5 % 50 = 2 THEN 5
         ELSE IF(female, 2, 1) END,
    CONCAT(1 + r3 % 97, ELT(1 + r4 % 8, '', '', '', '', '', '', 'a', 'b')),
    IF(r6 % 40 = 0, ELT(1 + r5 % 4, 'c/o Familie Weber', 'Seniorenheim Haus Odenwald',
                                    'Hinterhaus', 'Wohnung 3'), ''),
    IF(r5 % 100 = 7, DATE '1899-12-30', geb),
    IF(r6 % 100 = 3, NULL, LEAST(2025, YEAR(geb) + 16 + r6 % 40)),
    IF(YEAR(geb) < 1950 AND r6 % 5 = 0, 1, 0),
    IF(r1 % 6 = 0, CONCAT(ELT(1 + r6 % 6, 'Anna', 'Peter', 'Helga', 'Jürgen', 'Käthe', 'Uwe'),
                          ' ', ELT(1 + r5 % 6, 'Müller', 'Schäfer', 'Weber', 'König', 'Groß', 'Koch')),
       ''),
    CASE r4 % 10
        WHEN 0 THEN 'Spendet jährlich 50 € für die Notenkasse.\r\nBitte nicht vor 18 Uhr anrufen.'
        WHEN 1 THEN 'Singt zusätzlich im Kirchenchor.\r\nNoten bitte per Post, keine E-Mail.'
        WHEN 2 THEN 'Geburtstagsständchen erwünscht.\r\nÜbernimmt gern Fahrdienste.\r\nGröße für Chorkleidung: 42'
        ELSE NULL END
FROM (
    SELECT seq, r1, r2, r3, r4, r5, r6,
           r1 % 100 < 55 AS female,
           DATE '1932-01-01' + INTERVAL (r2 % 27000) DAY AS geb
    FROM (
        SELECT seq,
               CRC32(CONCAT('a', seq)) AS r1, CRC32(CONCAT('b', seq)) AS r2,
               CRC32(CONCAT('c', seq)) AS r3, CRC32(CONCAT('d', seq)) AS r4,
               CRC32(CONCAT('e', seq)) AS r5, CRC32(CONCAT('f', seq)) AS r6
        -- A sequence table is named by its bounds: the largest N, cut to @n
        -- (read as a range, not row by row).
        FROM seq_1_to_9999999
        WHERE seq <= @n
    ) r
) g;

-- Women sing soprano or alto, men tenor or bass; one in ten only supports.
INSERT INTO ordnung (PERSON_FK, STIMME_FK)
SELECT p.PERSON_PK,
       CASE WHEN CRC32(CONCAT('g', p.PERSON_PK)) % 10 = 0 THEN 5
            WHEN p.ANREDE_FK IN (2, 4) THEN 1 + CRC32(CONCAT('h', p.PERSON_PK)) % 2
            ELSE 3 + CRC32(CONCAT('h', p.PERSON_PK)) % 2 END
FROM person p;

-- Some singers are in a second group as well.
INSERT INTO ordnung (PERSON_FK, STIMME_FK)
SELECT o.PERSON_FK, IF(CRC32(CONCAT('i', o.PERSON_FK)) % 2 = 0, 5,
                       ELT(o.STIMME_FK, 2, 1, 4, 3))
FROM ordnung o
WHERE o.STIMME_FK <> 5 AND CRC32(CONCAT('i', o.PERSON_FK)) % 100 < 8;

-- 1 to 3 numbers: private first, then mobile, then business or fax.
INSERT INTO telefon (PERSON_FK, NUMMER_FK, NUMMER)
SELECT p.PERSON_PK,
       IF(k.seq < 3, k.seq, 3 + CRC32(CONCAT('j', p.PERSON_PK)) % 2),
       CASE k.seq
           WHEN 1 THEN CONCAT(ELT(p.ORT_FK, '06061', '06062', '06063', '06164', '06161', '06163',
                                  '06165', '06165', '06164', '06062', '06068', '06276'),
                              ' ', 1000 + CRC32(CONCAT('k', p.PERSON_PK)) % 90000)
           WHEN 2 THEN CONCAT(ELT(1 + p.PERSON_PK % 6, '0151', '0160', '0170', '0171', '0175', '0176'),
                              ' ', 1000000 + CRC32(CONCAT('l', p.PERSON_PK)) % 90000000)
           ELSE CONCAT('06151 ', 100 + CRC32(CONCAT('m', p.PERSON_PK)) % 9000, '-',
                       10 + p.PERSON_PK % 90) END
FROM person p
    JOIN seq_1_to_3 k ON k.seq <= 1 + CRC32(CONCAT('n', p.PERSON_PK)) % 3;

-- Honours for 10, 25 and 40 years of singing, for about two in three.
INSERT INTO ehrung (PERSON_FK, JAHR, WARUM, WAS)
SELECT p.PERSON_PK, p.EINTRITSJAHR + ELT(k.seq, 10, 25, 40),
       ELT(k.seq, '10 Jahre aktives Singen', '25 Jahre aktives Singen', '40 Jahre aktives Singen'),
       ELT(k.seq, 'Urkunde', 'Ehrennadel in Silber des Sängerbundes',
           'Ehrennadel in Gold des Sängerbundes')
FROM person p
    JOIN seq_1_to_3 k ON p.EINTRITSJAHR + ELT(k.seq, 10, 25, 40) <= 2025
WHERE CRC32(CONCAT('o', p.PERSON_PK)) % 3 <> 0;

-- Other choirs for a quarter of the members, some with two; some still open.
INSERT INTO chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME)
SELECT p.PERSON_PK,
       YEAR(p.GEBURTSDATUM) + 8 + 12 * k.seq,
       IF(CRC32(CONCAT('p', p.PERSON_PK)) % 10 = 0 AND k.seq = 2, NULL,
          YEAR(p.GEBURTSDATUM) + 8 + 12 * k.seq + 1 + CRC32(CONCAT('q', p.PERSON_PK)) % 11),
       ELT(1 + (CRC32(CONCAT('r', p.PERSON_PK)) + k.seq) % 8,
           'Kirchenchor St. Sebastian', 'Ev. Kirchenchor Michelstadt', 'MGV Eintracht Erbach',
           'Gesangverein Liederkranz 1848', 'Jugendchor Odenwald', 'Sängerlust Bad König',
           'Frauenchor Harmonie', 'Kammerchor Mümlingtal')
FROM person p
    JOIN seq_1_to_2 k ON k.seq <= 1 + CRC32(CONCAT('s', p.PERSON_PK)) % 2
WHERE CRC32(CONCAT('t', p.PERSON_PK)) % 4 = 0
  AND p.GEBURTSDATUM > '1900-01-01';

-- A board function for about one in fifty.
INSERT INTO vorstand (PERSON_FK, VORSTAND_VON, VORSTAND_BIS, FUNKTION)
SELECT p.PERSON_PK, v.von, LEAST(2026, v.von + 3 * (1 + CRC32(CONCAT('u', p.PERSON_PK)) % 4)),
       ELT(1 + CRC32(CONCAT('v', p.PERSON_PK)) % 8,
           IF(p.ANREDE_FK IN (2, 4), '1. Vorsitzende', '1. Vorsitzender'),
           IF(p.ANREDE_FK IN (2, 4), '2. Vorsitzende', '2. Vorsitzender'),
           IF(p.ANREDE_FK IN (2, 4), 'Kassiererin', 'Kassierer'),
           IF(p.ANREDE_FK IN (2, 4), 'Schriftführerin', 'Schriftführer'),
           'Notenwart', IF(p.ANREDE_FK IN (2, 4), 'Beisitzerin', 'Beisitzer'),
           'Pressewart', 'Jugendwart')
FROM person p
    JOIN (SELECT PERSON_PK AS pk,
                 LEAST(2020, GREATEST(1980, EINTRITSJAHR + 2 + CRC32(CONCAT('w', PERSON_PK)) % 15)) AS von
          FROM person WHERE EINTRITSJAHR IS NOT NULL) v ON v.pk = p.PERSON_PK
WHERE CRC32(CONCAT('x', p.PERSON_PK)) % 50 = 0;

COMMIT;
