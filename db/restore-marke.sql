-- The version row of a member database says while a restore works on it:
-- with @an = 1 "restore " stands before the version, which the program
-- refuses at login with its own sentence, since the database's views,
-- routines and triggers are gone until the schema's code is made again
-- (which writes the version anew); with @an = 0 the mark goes again. Only
-- where rolle is a table; the caller has made sure nobody may replace it.
-- Set by the caller: @db, @an.
DELIMITER //
BEGIN NOT ATOMIC
    IF (SELECT TABLE_TYPE FROM information_schema.TABLES
        WHERE TABLE_SCHEMA = @db AND TABLE_NAME = 'rolle') = 'BASE TABLE' THEN
        EXECUTE IMMEDIATE CONCAT(
            'UPDATE `', REPLACE(@db, '`', '``'), '`.rolle SET recht = ',
            IF(@an = 1, 'CONCAT(''restore '', recht) WHERE recht NOT LIKE ''restore %''',
               'SUBSTRING(recht, 9) WHERE recht LIKE ''restore %'''),
            ' AND name = ''ver_db''');
    END IF;
END //
DELIMITER ;
