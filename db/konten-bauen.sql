-- Who may make or replace tables, views, routines, triggers or events in a
-- database of the name @db (there or not yet), and else in harvelon_konten
-- (whose routines root runs for every account sync): the first of the two
-- where somebody may, its name on a line of its own, then each grant with
-- the REVOKE that takes it back; nothing when nobody may in either. Reads
-- only the privilege tables. Set by the caller: @db.
SELECT IF(x.hier <> '', CONCAT(@db, '\n', x.hier), CONCAT('harvelon_konten\n', x.konten))
FROM (SELECT IFNULL(harvelon_konten.bauer(@db, TRUE), '') AS hier,
             IFNULL(harvelon_konten.bauer('harvelon_konten', TRUE), '') AS konten) x
WHERE x.hier <> '' OR x.konten <> '';
