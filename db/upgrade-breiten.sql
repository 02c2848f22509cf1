-- The text columns of an older member database (@db) that the upgrade makes
-- narrower: those narrower in the reference database (@ref), made from
-- schema.sql, than they are in @db. A stored value longer than the new width
-- would stop the upgrade half-way. One row each: table, column, the new
-- width, whether it counts characters ("zeichen") or, for the TEXT types,
-- bytes ("bytes") in the new character set, that character set, whether the
-- table's rows belong to a member (a column PERSON_FK), and the table's key
-- columns.
SELECT c.TABLE_NAME, c.COLUMN_NAME,
       IF(r.DATA_TYPE IN ('char', 'varchar'), r.CHARACTER_MAXIMUM_LENGTH, r.CHARACTER_OCTET_LENGTH),
       IF(r.DATA_TYPE IN ('char', 'varchar'), 'zeichen', 'bytes'),
       r.CHARACTER_SET_NAME,
       EXISTS (SELECT 1 FROM information_schema.COLUMNS f
               WHERE f.TABLE_SCHEMA = c.TABLE_SCHEMA AND f.TABLE_NAME = c.TABLE_NAME
                 AND f.COLUMN_NAME = 'PERSON_FK'),
       IFNULL((SELECT GROUP_CONCAT(s.COLUMN_NAME ORDER BY s.SEQ_IN_INDEX)
               FROM information_schema.STATISTICS s
               WHERE s.TABLE_SCHEMA = c.TABLE_SCHEMA AND s.TABLE_NAME = c.TABLE_NAME
                 AND s.INDEX_NAME = 'PRIMARY'), '')
FROM information_schema.COLUMNS c
    JOIN information_schema.TABLES t
        ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME
       AND t.TABLE_TYPE = 'BASE TABLE'
    JOIN information_schema.COLUMNS r
        ON r.TABLE_SCHEMA = @ref AND r.TABLE_NAME = c.TABLE_NAME AND r.COLUMN_NAME = c.COLUMN_NAME
    JOIN information_schema.TABLES rt
        ON rt.TABLE_SCHEMA = r.TABLE_SCHEMA AND rt.TABLE_NAME = r.TABLE_NAME
       AND rt.TABLE_TYPE = 'BASE TABLE'
WHERE c.TABLE_SCHEMA = @db
  AND c.DATA_TYPE IN ('char', 'varchar', 'tinytext', 'text', 'mediumtext', 'longtext')
  AND r.DATA_TYPE IN ('char', 'varchar', 'tinytext', 'text', 'mediumtext', 'longtext')
  AND r.CHARACTER_MAXIMUM_LENGTH < c.CHARACTER_MAXIMUM_LENGTH
ORDER BY c.TABLE_NAME, c.ORDINAL_POSITION;
