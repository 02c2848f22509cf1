-- Before restore: whether the database @db is there, and whether
-- harvelon_konten has its function bauer (which db/konten-bauen.sql calls).
-- One line, 1 or 0 each.
SELECT EXISTS (SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = @db),
       EXISTS (SELECT 1 FROM information_schema.ROUTINES
               WHERE ROUTINE_SCHEMA = 'harvelon_konten' AND ROUTINE_NAME = 'bauer');
