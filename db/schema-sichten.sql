-- The views the schema makes, as the reference database @ref has them, one
-- line each after the word SCHEMA (no kind of object is called so).
SELECT 'SCHEMA', TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = @ref;
