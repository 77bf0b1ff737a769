#include "records/server/FactDays.h"

namespace records::server {

// A problem counts on the pupil's own calendar day (shown_ms moved by its
// drill's offset) once its first try is known, and in that day's month: a
// long period reads its whole months, and days only before the first of
// them. A problem may arrive before
// its drill or after it: whichever of the two comes second counts it, so
// each counts once. The rows never change or go, so nothing takes away.
// The triggers run as the schema's owner: pupils and teachers only read.
const char FactDaysSql[] = R"sql(
CREATE TABLE IF NOT EXISTS drimo.fact_days (
  pupil    name NOT NULL,
  day      int  NOT NULL,                          -- the pupil's day, from 1970-01-01
  dividend int  NOT NULL,
  divisor  int  NOT NULL,
  shown    int  NOT NULL,                          -- answered
  missed   int  NOT NULL,                          -- not right at the first try
  -- a pupil's days are read from the key alone
  PRIMARY KEY (pupil, day, dividend, divisor) INCLUDE (shown, missed)
);
CREATE TABLE IF NOT EXISTS drimo.fact_months (
  pupil    name NOT NULL,
  month    int  NOT NULL,                          -- from 1970-01: (year - 1970) * 12 + month - 1
  dividend int  NOT NULL,
  divisor  int  NOT NULL,
  shown    int  NOT NULL,
  missed   int  NOT NULL,
  PRIMARY KEY (pupil, month, dividend, divisor) INCLUDE (shown, missed)
);

DO $counts$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['fact_days', 'fact_months'] LOOP
    EXECUTE format('REVOKE ALL ON drimo.%I FROM PUBLIC', t);
    EXECUTE format('GRANT SELECT ON drimo.%I TO drimo_pupil, drimo_teacher', t);
    EXECUTE format('ALTER TABLE drimo.%I ENABLE ROW LEVEL SECURITY', t);
    EXECUTE format('DROP POLICY IF EXISTS own_read ON drimo.%I', t);
    EXECUTE format('CREATE POLICY own_read ON drimo.%I FOR SELECT TO drimo_pupil '
                   'USING (pupil = current_user)', t);
    EXECUTE format('DROP POLICY IF EXISTS class_read ON drimo.%I', t);
    EXECUTE format('CREATE POLICY class_read ON drimo.%I FOR SELECT TO drimo_teacher '
                   'USING (pupil IN (SELECT role FROM drimo.pupils))', t);
  END LOOP;
END
$counts$;

CREATE OR REPLACE FUNCTION drimo.month_of(day int) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $fn$
  SELECT ((extract(year FROM date '1970-01-01' + day) - 1970) * 12
          + extract(month FROM date '1970-01-01' + day) - 1)::int
$fn$;

-- Adds counts of one pupil, day by day, to both tables.
CREATE OR REPLACE FUNCTION drimo.add_counts(counts drimo.fact_days[]) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  INSERT INTO drimo.fact_days AS f
  SELECT * FROM unnest(counts)
  ON CONFLICT (pupil, day, dividend, divisor)
  DO UPDATE SET shown = f.shown + excluded.shown, missed = f.missed + excluded.missed;
  INSERT INTO drimo.fact_months AS f
  SELECT c.pupil, drimo.month_of(c.day), c.dividend, c.divisor, sum(c.shown), sum(c.missed)
    FROM unnest(counts) c GROUP BY 1, 2, 3, 4
  ON CONFLICT (pupil, month, dividend, divisor)
  DO UPDATE SET shown = f.shown + excluded.shown, missed = f.missed + excluded.missed;
$fn$;

-- Once a statement: the rows it inserted (those a conflict skipped are not
-- among them), counted together.
CREATE OR REPLACE FUNCTION drimo.count_problems() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  IF EXISTS (SELECT FROM new_problems p JOIN drimo.drills d ON d.pupil = p.pupil AND d.id = p.drill_id
              WHERE p.place > d.size) THEN
    RAISE EXCEPTION USING ERRCODE = 'check_violation',
      MESSAGE = 'a problem''s place is beyond the size of its drill';
  END IF;
  PERFORM drimo.add_counts(ARRAY(
    SELECT ROW(p.pupil, (p.shown_ms / 1000 + d.started_offset * 60) / 86400, p.dividend,
               p.divisor, count(*), count(*) FILTER (WHERE NOT p.first_try))::drimo.fact_days
      FROM new_problems p JOIN drimo.drills d ON d.pupil = p.pupil AND d.id = p.drill_id
     WHERE p.first_try IS NOT NULL
     GROUP BY p.pupil, (p.shown_ms / 1000 + d.started_offset * 60) / 86400, p.dividend, p.divisor));
  RETURN NULL;
END
$fn$;
DROP TRIGGER IF EXISTS count_problems ON drimo.problems;
CREATE TRIGGER count_problems AFTER INSERT ON drimo.problems
  REFERENCING NEW TABLE AS new_problems
  FOR EACH STATEMENT EXECUTE FUNCTION drimo.count_problems();

CREATE OR REPLACE FUNCTION drimo.count_drills() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  IF EXISTS (SELECT FROM new_drills d JOIN drimo.problems p ON p.pupil = d.pupil AND p.drill_id = d.id
              WHERE p.place > d.size) THEN
    RAISE EXCEPTION USING ERRCODE = 'check_violation',
      MESSAGE = 'a drill is smaller than the places of its problems';
  END IF;
  PERFORM drimo.add_counts(ARRAY(
    SELECT ROW(d.pupil, (p.shown_ms / 1000 + d.started_offset * 60) / 86400, p.dividend,
               p.divisor, count(*), count(*) FILTER (WHERE NOT p.first_try))::drimo.fact_days
      FROM new_drills d JOIN drimo.problems p ON p.pupil = d.pupil AND p.drill_id = d.id
     WHERE p.first_try IS NOT NULL
     GROUP BY d.pupil, (p.shown_ms / 1000 + d.started_offset * 60) / 86400, p.dividend, p.divisor));
  RETURN NULL;
END
$fn$;
DROP TRIGGER IF EXISTS count_drills ON drimo.drills;
CREATE TRIGGER count_drills AFTER INSERT ON drimo.drills
  REFERENCING NEW TABLE AS new_drills
  FOR EACH STATEMENT EXECUTE FUNCTION drimo.count_drills();
REVOKE ALL ON FUNCTION drimo.count_problems(), drimo.count_drills(),
                       drimo.add_counts(drimo.fact_days[]) FROM PUBLIC;
)sql";

}  // namespace records::server
