-- Stored values that the index card would refuse to save as they are, one
-- line each with the member and the field: a control character (codes 0 to
-- 31, 127 and 128 to 159) in a field of one line, which a list or export
-- would split there, and an honorary flag other than 0, 1 and NULL, ticked
-- on the card but no honorary member in the lists. The script prints the
-- control characters as \t, \n, \r or <0xNN> (shown in scripts/db-server),
-- so the secretary can find them.
WITH
wert (reihe, feld, person, nr, text) AS (
    SELECT 1, 'Name', PERSON_PK, NULL, NAME FROM person
    UNION ALL SELECT 1, 'Vorname', PERSON_PK, NULL, VORNAME FROM person
    UNION ALL SELECT 1, 'Hausnummer', PERSON_PK, NULL, HAUS_NR FROM person
    UNION ALL SELECT 1, 'Adresszusatz', PERSON_PK, NULL, ADR_ZUSATZ FROM person
    UNION ALL SELECT 1, 'Geworben durch', PERSON_PK, NULL, GEWORBEN FROM person
    UNION ALL SELECT 2, 'Telefonnummer', PERSON_FK, TELEFON_PK, NUMMER FROM telefon
    UNION ALL SELECT 2, 'Ehrungen: warum', PERSON_FK, EHRUNG_PK, WARUM FROM ehrung
    UNION ALL SELECT 2, 'Ehrungen: was', PERSON_FK, EHRUNG_PK, WAS FROM ehrung
    UNION ALL SELECT 2, 'Verein: Name', PERSON_FK, CHOR_PK, CHOR_NAME FROM chor
    UNION ALL SELECT 2, 'Vorstand: Funktion', PERSON_FK, VORSTAND_PK, FUNKTION FROM vorstand
    UNION ALL SELECT 3, 'Kategorie', NULL, STIMME_PK, ART_STIMME FROM stimme
    UNION ALL SELECT 3, 'Straße', NULL, STRASSE_PK, STR_NAME FROM strasse
    UNION ALL SELECT 3, 'Ort', NULL, ORT_PK, ORTNAME FROM ort
    UNION ALL SELECT 3, 'Nummernart', NULL, NUMMER_PK, ART_NUMMER FROM nummer
    UNION ALL SELECT 3, 'Anrede', NULL, ANREDE_PK, ANREDE_NAME FROM anrede),
befund (reihe, feld, person, nr, zeile) AS (
    SELECT w.reihe, w.feld, w.person, w.nr,
           CONCAT('Steuerzeichen im Feld ', w.feld, IFNULL(CONCAT(' (Nr. ', w.nr, ')'), ''),
                  CASE w.reihe
                      WHEN 1 THEN ': Mitglied '
                      WHEN 2 THEN ' bei Mitglied '
                      ELSE '' END,
                  IF(w.reihe = 3, '',
                     CONCAT(w.person, ' ', IFNULL(CONVERT(p.NAME USING utf8mb4), ''), ', ',
                            IFNULL(CONVERT(p.VORNAME USING utf8mb4), ''))),
                  ': "', CONVERT(w.text USING utf8mb4), '"')
    FROM wert w LEFT JOIN person p ON p.PERSON_PK = w.person
    WHERE CONVERT(w.text USING utf8mb4) REGEXP '[\\x{00}-\\x{1F}\\x{7F}-\\x{9F}]'
    UNION ALL
    SELECT 4, 'Ehrenmitglied', PERSON_PK, NULL,
           CONCAT('Ehrenmitglied mit dem Wert ', EHRENMITGLIED, ' (auf der Karte angekreuzt, ',
                  'in den Listen kein Ehrenmitglied; gültig sind 0 und 1): Mitglied ', PERSON_PK,
                  ' ', IFNULL(CONVERT(NAME USING utf8mb4), ''), ', ',
                  IFNULL(CONVERT(VORNAME USING utf8mb4), ''))
    FROM person WHERE EHRENMITGLIED NOT IN (0, 1))
SELECT zeile FROM befund ORDER BY reihe, feld, person, nr;
