-- The version in the rolle of the database @db (its row ver_db, without the
-- mark of a restore under way: db/restore-marke.sql), read only
-- where rolle is a table: one line, or none. The caller has made sure that
-- nobody may replace it.
DELIMITER //
BEGIN NOT ATOMIC
    IF (SELECT TABLE_TYPE FROM information_schema.TABLES
        WHERE TABLE_SCHEMA = @db AND TABLE_NAME = 'rolle') = 'BASE TABLE' THEN
        EXECUTE IMMEDIATE CONCAT('SELECT IF(recht LIKE ''restore %'', SUBSTRING(recht, 9), recht) ',
                                 'FROM `', REPLACE(@db, '`', '``'),
                                 '`.rolle WHERE name = ''ver_db'' LIMIT 1');
    END IF;
END //
DELIMITER ;
