#include "records/FactMonths.h"

namespace records {

// A problem's month is that of the pupil's own calendar: the moment it was
// shown, moved by its drill's offset from UTC. A problem counts once its
// first try is known (right at once, or missed); one still on the screen
// does not.
const char FactMonthsSql[] = R"sql(
CREATE TABLE fact_months (
  month     TEXT    NOT NULL,                    -- 2026-12
  dividend  INTEGER NOT NULL,
  divisor   INTEGER NOT NULL,
  shown     INTEGER NOT NULL,                    -- answered
  missed    INTEGER NOT NULL,                    -- not right at the first try
  PRIMARY KEY (month, dividend, divisor)
) WITHOUT ROWID;
CREATE INDEX fact_months_by_fact ON fact_months (divisor, dividend, month);

INSERT INTO fact_months (month, dividend, divisor, shown, missed)
SELECT strftime('%Y-%m', p.shown_ms / 1000 + d.started_offset * 60, 'unixepoch'),
       p.dividend, p.divisor, count(*), sum(p.first_try = 0)
  FROM problems p JOIN drills d ON d.id = p.drill_id
 WHERE p.first_try IS NOT NULL
 GROUP BY 1, 2, 3;

CREATE TRIGGER fact_months_add AFTER INSERT ON problems WHEN NEW.first_try IS NOT NULL
BEGIN
  INSERT INTO fact_months (month, dividend, divisor, shown, missed)
  SELECT strftime('%Y-%m', NEW.shown_ms / 1000 +
                  coalesce((SELECT started_offset FROM drills WHERE id = NEW.drill_id), 0) * 60,
                  'unixepoch'),
         NEW.dividend, NEW.divisor, 1, NEW.first_try = 0
   WHERE true
  ON CONFLICT DO UPDATE SET shown = shown + 1, missed = missed + excluded.missed;
END;

CREATE TRIGGER fact_months_change AFTER UPDATE OF first_try, dividend, divisor, shown_ms ON problems
WHEN OLD.first_try IS NOT NEW.first_try OR OLD.dividend IS NOT NEW.dividend
  OR OLD.divisor IS NOT NEW.divisor OR OLD.shown_ms IS NOT NEW.shown_ms
BEGIN
  UPDATE fact_months SET shown = shown - 1, missed = missed - (OLD.first_try = 0)
   WHERE OLD.first_try IS NOT NULL
     AND month = strftime('%Y-%m', OLD.shown_ms / 1000 +
                          coalesce((SELECT started_offset FROM drills WHERE id = OLD.drill_id), 0) * 60,
                          'unixepoch')
     AND dividend = OLD.dividend AND divisor = OLD.divisor;
  INSERT INTO fact_months (month, dividend, divisor, shown, missed)
  SELECT strftime('%Y-%m', NEW.shown_ms / 1000 +
                  coalesce((SELECT started_offset FROM drills WHERE id = NEW.drill_id), 0) * 60,
                  'unixepoch'),
         NEW.dividend, NEW.divisor, 1, NEW.first_try = 0
   WHERE NEW.first_try IS NOT NULL
  ON CONFLICT DO UPDATE SET shown = shown + 1, missed = missed + excluded.missed;
END;

-- A count that reaches nothing goes: deleted records leave no trace here.
CREATE TRIGGER fact_months_take AFTER DELETE ON problems WHEN OLD.first_try IS NOT NULL
BEGIN
  UPDATE fact_months SET shown = shown - 1, missed = missed - (OLD.first_try = 0)
   WHERE month = strftime('%Y-%m', OLD.shown_ms / 1000 +
                          coalesce((SELECT started_offset FROM drills WHERE id = OLD.drill_id), 0) * 60,
                          'unixepoch')
     AND dividend = OLD.dividend AND divisor = OLD.divisor;
  DELETE FROM fact_months WHERE shown <= 0 AND dividend = OLD.dividend AND divisor = OLD.divisor;
END;

-- A drill's problems go before the drill itself, so that the problems'
-- months are still known when they are taken away.
CREATE TRIGGER fact_months_drill_gone BEFORE DELETE ON drills
BEGIN
  DELETE FROM problems WHERE drill_id = OLD.id;
END;
)sql";

}  // namespace records
