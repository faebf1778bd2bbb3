-- A school's schema as the tests compare it (tests/support/SchoolSchema): its
-- tables by name, each followed by its columns' declarations, one a line in the
-- table's order; then its indexes, each with the statement that made it. The
-- engine's own tables and the indexes of the keys (they follow from the
-- columns) are left out. Read from a school laid by tandara-makedb, it gave
-- school-schema.txt beside it; the tests compare with that file as it is and
-- read every file they check through this text.
SELECT '# The schema of an empty school as tandara-makedb lays it (no database.key' UNION ALL
SELECT '# beside the tool: not encrypted), read by school-schema.sql:' UNION ALL
SELECT '#   mkdir /tmp/school && cp build/src/tools/tandara-makedb /tmp/school/ &&' UNION ALL
SELECT '#   /tmp/school/tandara-makedb /tmp/school/school.accdb &&' UNION ALL
SELECT '#   sqlite3 /tmp/school/school.accdb < tests/data/school-schema.sql > tests/data/school-schema.txt' UNION ALL
SELECT '# The tests compare schools with it as it stands: write it again only with a change of the schema.';
SELECT CASE type
         WHEN 'table' THEN 'table ' || name || char(10) || '  ' ||
              replace(substr(sql, instr(sql, '(') + 1, length(sql) - instr(sql, '(') - 1), ', "', char(10) || '  "')
         ELSE type || ' ' || name || ': ' || sql
       END
  FROM sqlite_master
 WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\_%' ESCAPE '\'
 ORDER BY type = 'table' DESC, type, name;
