-- Who may make or replace tables, views, routines, triggers or events in a
-- database of the name @db (there or not yet), each with the REVOKE that
-- takes it back; nothing when nobody may. Reads only the privilege tables.
-- Set by the caller: @db.
SELECT IFNULL(harvelon_konten.bauer(@db, TRUE), '');
