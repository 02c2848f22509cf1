-- The rolle rows of the three demo accounts of settings.env in a new demo
-- database, their names in capitals as the program looks them up. Run in
-- that database.
-- Set by the caller: @lesen, @schreiben and @erweitert, the accounts' names.
INSERT INTO rolle (name, recht) VALUES
    (UPPER(@lesen), 'LESEN'),
    (UPPER(@schreiben), 'SCHREIBEN'),
    (UPPER(@erweitert), 'ERWEITERT');
