-- Swaps a database's tables in one statement: every base table of @name
-- moves to @alt (when @alt is not NULL) and every base table of @neu takes
-- its place, so the database holds the old tables or the new ones, never a
-- mix of both, at every moment. Triggers do not move between databases: the
-- caller drops them first. Set by the caller: @name, @neu, @alt.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE s LONGTEXT CHARACTER SET utf8mb4 DEFAULT (
        SELECT GROUP_CONCAT(x.s ORDER BY x.o, x.t SEPARATOR ', ')
        FROM (SELECT 1 AS o, t.TABLE_NAME AS t,
                     CONCAT('`', REPLACE(@name, '`', '``'), '`.`', REPLACE(t.TABLE_NAME, '`', '``'),
                            '` TO `', REPLACE(@alt, '`', '``'), '`.`',
                            REPLACE(t.TABLE_NAME, '`', '``'), '`') AS s
              FROM information_schema.TABLES t
              WHERE @alt IS NOT NULL AND t.TABLE_SCHEMA = @name AND t.TABLE_TYPE = 'BASE TABLE'
              UNION ALL
              SELECT 2, t.TABLE_NAME,
                     CONCAT('`', REPLACE(@neu, '`', '``'), '`.`', REPLACE(t.TABLE_NAME, '`', '``'),
                            '` TO `', REPLACE(@name, '`', '``'), '`.`',
                            REPLACE(t.TABLE_NAME, '`', '``'), '`')
              FROM information_schema.TABLES t
              WHERE t.TABLE_SCHEMA = @neu AND t.TABLE_TYPE = 'BASE TABLE') x);
    IF s IS NOT NULL THEN
        EXECUTE IMMEDIATE CONCAT('RENAME TABLE ', s);
    END IF;
END //
DELIMITER ;
