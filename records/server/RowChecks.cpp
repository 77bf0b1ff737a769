#include "records/server/RowChecks.h"

namespace records::server {

// The bounds are those of the drills (three kinds, 1 to 100 problems, the
// division facts with divisors 1 to 9 and quotients to 9) and of time: from
// 2000 to 2100, offsets within ±18 hours, a drill, and an answer after its
// problem, at most a year long. Each constraint is added once, by
// name; a server made before they existed gets them NOT VALID first, so
// rows already there never stop the migration, and then validated: rows
// that break them stay (and are counted in the warning), new ones are
// refused. A problem's place within its drill's size is checked by the
// counting triggers (FactDays.cpp), whichever of the two arrives second.
const char RowChecksSql[] = R"sql(
DO $checks$
DECLARE
  c record;
  bad bigint;
BEGIN
  FOR c IN SELECT * FROM (VALUES
    ('drills', 'drill_kind', 'kind IN (''even'', ''remainder'', ''hard'')'),
    ('drills', 'drill_size', 'size BETWEEN 1 AND 100'),
    ('drills', 'drill_id', 'id > 0'),
    ('drills', 'drill_started', 'started_ms BETWEEN 946684800000 AND 4102444800000'
                                ' AND started_offset BETWEEN -1080 AND 1080'),
    ('drills', 'drill_ended', '(ended_ms IS NULL) = (ended_offset IS NULL) AND'
                              ' (ended_ms IS NULL OR ended_ms BETWEEN started_ms'
                              ' AND started_ms + 31622400000) AND'
                              ' (ended_offset IS NULL OR ended_offset BETWEEN -1080 AND 1080)'),
    ('drills', 'drill_results', 'first_try BETWEEN 0 AND size AND mistakes BETWEEN 0 AND 1000000'
                                ' AND rate BETWEEN 0 AND 100 AND seconds BETWEEN 0 AND 31622400'),
    ('drills', 'drill_finished', 'NOT finished OR (ended_ms IS NOT NULL AND first_try IS NOT NULL)'),
    ('problems', 'problem_place', 'place BETWEEN 1 AND 100'),
    ('problems', 'problem_fact', 'divisor BETWEEN 1 AND 9 AND quotient BETWEEN 0 AND 9'
                                 ' AND remainder BETWEEN 0 AND divisor - 1'
                                 ' AND dividend = divisor * quotient + remainder'),
    ('problems', 'problem_times', 'shown_ms BETWEEN 946684800000 AND 4102444800000'
                                  ' AND answer_ms BETWEEN 0 AND 31622400000'),
    ('wrong_digits', 'wrong_digit', 'place BETWEEN 1 AND 100 AND seq BETWEEN 1 AND 1000000'
                                    ' AND cell IN (''quotient'', ''remainder'') AND digit BETWEEN 0 AND 9'
                                    ' AND at_ms BETWEEN 0 AND 31622400000')
  ) AS checks (tab, name, expression) LOOP
    IF NOT EXISTS (SELECT FROM pg_constraint WHERE conname = c.name
                     AND conrelid = format('drimo.%I', c.tab)::regclass) THEN
      EXECUTE format('ALTER TABLE drimo.%I ADD CONSTRAINT %I CHECK (%s) NOT VALID',
                     c.tab, c.name, c.expression);
    END IF;
    IF EXISTS (SELECT FROM pg_constraint WHERE conname = c.name AND NOT convalidated
                 AND conrelid = format('drimo.%I', c.tab)::regclass) THEN
      EXECUTE format('SELECT count(*) FROM drimo.%I WHERE NOT (%s)', c.tab, c.expression) INTO bad;
      IF bad = 0 THEN
        EXECUTE format('ALTER TABLE drimo.%I VALIDATE CONSTRAINT %I', c.tab, c.name);
      ELSE
        RAISE WARNING '% rows of drimo.% break the check %: new rows are refused, these stay',
          bad, c.tab, c.name;
      END IF;
    END IF;
  END LOOP;
END
$checks$;
)sql";

}  // namespace records::server
