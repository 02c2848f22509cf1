-- Rows that the program would no longer take as they are, one message line
-- each: voice groups of one name, phone numbers without a kind, texts
-- outside Windows-1252, names in rolle that the program no longer finds,
-- detail rows without a member, group assignments to no group or twice, an
-- honorary flag of NULL. Nothing is changed. Read before
-- db/upgrade-steuerzeichen.sql, in the member database; nothing is set by
-- the caller.
SELECT CONCAT('Zwei Kategorien mit gleichem Namen: Nr. ', a.STIMME_PK, ' "', a.ART_STIMME,
              '" und Nr. ', b.STIMME_PK, ' "', b.ART_STIMME, '"')
FROM stimme a JOIN stimme b ON b.ART_STIMME = a.ART_STIMME AND b.STIMME_PK > a.STIMME_PK
ORDER BY a.STIMME_PK, b.STIMME_PK;
SELECT CONCAT('Telefonnummer ohne Nummernart: "', IFNULL(t.NUMMER, ''), '" (Nr. ', t.TELEFON_PK,
              ', Nummernart ', IFNULL(t.NUMMER_FK, 'leer'), ') bei Mitglied ', t.PERSON_FK, ' ',
              IFNULL(p.NAME, ''), ', ', IFNULL(p.VORNAME, ''))
FROM telefon t LEFT JOIN person p ON p.PERSON_PK = t.PERSON_FK
WHERE NOT EXISTS (SELECT 1 FROM nummer n WHERE n.NUMMER_PK = t.NUMMER_FK)
ORDER BY t.TELEFON_PK;
-- The texts that the program passes through the 8-bit code page.
SELECT CONCAT('Text ausserhalb von Windows-1252: ', x.feld,
              IFNULL(CONCAT(' (Nr. ', x.nr, ')'), ''), ' "', x.text, '"')
FROM (SELECT 'Kategorie' AS feld, STIMME_PK AS nr, ART_STIMME AS text FROM stimme
      UNION ALL SELECT 'Ort', ORT_PK, ORTNAME FROM ort
      UNION ALL SELECT 'Telefonnummer', TELEFON_PK, NUMMER FROM telefon
      UNION ALL SELECT 'Benutzername in rolle', NULL, name FROM rolle) x
WHERE CAST(x.text AS BINARY)
      <> CAST(CONVERT(CONVERT(x.text USING latin1) USING utf8mb4) AS BINARY)
ORDER BY x.feld, x.nr;
-- The program looks a user's right up by his name in capitals, byte for
-- byte; an older database found other spellings too.
SELECT CONCAT('Recht für "', r.name, '" (', IFNULL(r.recht, ''), '): Harvelon sucht den ',
              'Benutzernamen in Grossbuchstaben, Zeichen für Zeichen, und findet diese Zeile ',
              'nicht mehr; der Benutzer darf so nur lesen. Bitte unter Rechte bearbeiten als "',
              harvelon_konten.gross(TRIM(r.name)), '" eintragen')
FROM rolle r
WHERE r.name NOT IN ('ver_db', 'ver_prog')
  AND CAST(r.name AS BINARY) <> CAST(harvelon_konten.gross(TRIM(r.name)) AS BINARY)
ORDER BY r.name;
SELECT CONCAT('Zeile ohne Mitglied in ', x.tabelle, ': ', x.was, ' ', x.nr, ', Mitglied ', x.person)
FROM (SELECT 'telefon' AS tabelle, 'Nr.' AS was, TELEFON_PK AS nr, PERSON_FK AS person FROM telefon
      UNION ALL SELECT 'ehrung', 'Nr.', EHRUNG_PK, PERSON_FK FROM ehrung
      UNION ALL SELECT 'chor', 'Nr.', CHOR_PK, PERSON_FK FROM chor
      UNION ALL SELECT 'vorstand', 'Nr.', VORSTAND_PK, PERSON_FK FROM vorstand
      UNION ALL SELECT 'ordnung', 'Kategorie', STIMME_FK, PERSON_FK FROM ordnung) x
WHERE NOT EXISTS (SELECT 1 FROM person p WHERE p.PERSON_PK = x.person)
ORDER BY x.tabelle, x.nr, x.person;
-- The card keeps a member's voice groups by key; one that is gone would be
-- left out at the member's next save.
SELECT CONCAT('Zuordnung zu einer Kategorie, die es nicht gibt: Mitglied ', g.PERSON_FK,
              ', Kategorie ', g.STIMME_FK)
FROM ordnung g
WHERE EXISTS (SELECT 1 FROM person p WHERE p.PERSON_PK = g.PERSON_FK)
  AND NOT EXISTS (SELECT 1 FROM stimme s WHERE s.STIMME_PK = g.STIMME_FK)
ORDER BY g.PERSON_FK, g.STIMME_FK;
-- Older versions stored a member's groups by name: two groups of one name
-- gave one member the same group twice, and every list named him twice.
SELECT CONCAT('Doppelte Zuordnung: Mitglied ', d.PERSON_FK, ' ', IFNULL(p.NAME, ''), ', ',
              IFNULL(p.VORNAME, ''), ', Kategorie ', d.STIMME_FK, ' "', IFNULL(s.ART_STIMME, ''),
              '", ', d.n, ' Zeilen')
FROM (SELECT PERSON_FK, STIMME_FK, COUNT(*) AS n FROM ordnung
      GROUP BY PERSON_FK, STIMME_FK HAVING COUNT(*) > 1) d
    JOIN person p ON p.PERSON_PK = d.PERSON_FK
    JOIN stimme s ON s.STIMME_PK = d.STIMME_FK
ORDER BY d.PERSON_FK, d.STIMME_FK;
-- An older shape lets the honorary flag be NULL; the program takes it as
-- "nein", the card saves it so.
SELECT CONCAT('Ehrenmitglied ohne Angabe (NULL, gilt als nein): Mitglied ', PERSON_PK, ' ',
              IFNULL(NAME, ''), ', ', IFNULL(VORNAME, ''))
FROM person WHERE EHRENMITGLIED IS NULL
ORDER BY PERSON_PK;
