#include "records/server/FactDays.h"

namespace records::server {

// A problem counts on the pupil's own calendar day (shown_ms moved by its
// drill's offset) once its first try is known. A problem may arrive before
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
  PRIMARY KEY (pupil, day, dividend, divisor)
);
REVOKE ALL ON drimo.fact_days FROM PUBLIC;
GRANT SELECT ON drimo.fact_days TO drimo_pupil, drimo_teacher;
ALTER TABLE drimo.fact_days ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS own_read ON drimo.fact_days;
CREATE POLICY own_read ON drimo.fact_days FOR SELECT TO drimo_pupil USING (pupil = current_user);
DROP POLICY IF EXISTS class_read ON drimo.fact_days;
CREATE POLICY class_read ON drimo.fact_days FOR SELECT TO drimo_teacher
  USING (pupil IN (SELECT role FROM drimo.pupils));

CREATE OR REPLACE FUNCTION drimo.count_problem() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  INSERT INTO drimo.fact_days AS f (pupil, day, dividend, divisor, shown, missed)
  SELECT NEW.pupil, (NEW.shown_ms / 1000 + d.started_offset * 60) / 86400,
         NEW.dividend, NEW.divisor, 1, (NOT NEW.first_try)::int
    FROM drimo.drills d WHERE d.pupil = NEW.pupil AND d.id = NEW.drill_id
  ON CONFLICT (pupil, day, dividend, divisor)
  DO UPDATE SET shown = f.shown + 1, missed = f.missed + excluded.missed;
  RETURN NULL;
END
$fn$;
DROP TRIGGER IF EXISTS count_problem ON drimo.problems;
CREATE TRIGGER count_problem AFTER INSERT ON drimo.problems
  FOR EACH ROW WHEN (NEW.first_try IS NOT NULL) EXECUTE FUNCTION drimo.count_problem();

CREATE OR REPLACE FUNCTION drimo.count_drill() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  INSERT INTO drimo.fact_days AS f (pupil, day, dividend, divisor, shown, missed)
  SELECT NEW.pupil, (p.shown_ms / 1000 + NEW.started_offset * 60) / 86400, p.dividend, p.divisor,
         count(*), count(*) FILTER (WHERE NOT p.first_try)
    FROM drimo.problems p
   WHERE p.pupil = NEW.pupil AND p.drill_id = NEW.id AND p.first_try IS NOT NULL
   GROUP BY 2, 3, 4
  ON CONFLICT (pupil, day, dividend, divisor)
  DO UPDATE SET shown = f.shown + excluded.shown, missed = f.missed + excluded.missed;
  RETURN NULL;
END
$fn$;
DROP TRIGGER IF EXISTS count_drill ON drimo.drills;
CREATE TRIGGER count_drill AFTER INSERT ON drimo.drills
  FOR EACH ROW EXECUTE FUNCTION drimo.count_drill();
REVOKE ALL ON FUNCTION drimo.count_problem(), drimo.count_drill() FROM PUBLIC;
)sql";

}  // namespace records::server
