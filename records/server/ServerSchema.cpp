// The server keeps the pupils' rows exactly as their local records do (see
// records/Schema.cpp: UTC milliseconds with the offset in minutes), keyed by
// the pupil's login role, so the same day arithmetic works on both.
//
// Rights are the server's own: grants to two group roles and row-level
// security, forced on the tables' owner too. A pupil inserts and reads its
// own rows only; a teacher reads the rows of the pupils of its classes and
// writes nothing. Rows never change once sent, so there is no UPDATE or
// DELETE for either; every insert of the program is ON CONFLICT DO NOTHING.
// Role names reach SQL only through format('%I'), quoted by the server.
#include "records/server/ServerSchema.h"

#include <string>

#include "records/server/FactDays.h"
#include "records/server/RowChecks.h"
#include "records/server/WebGateway.h"

namespace records::server {

// Builds the server's whole schema script once, in a function-local static that C++ initialises on
// first call even when several threads call at once, and wraps it in a single BEGIN … COMMIT so a
// failure leaves the server as it was. Every step is written to run again on an existing server:
// roles and tables only when missing, policies dropped and recreated, functions replaced.
// FactDaysSql, RowChecksSql and WebGatewaySql are appended after the tables are created, and
// RowChecksSql alters those tables, so it must stay after them.
const char* serverSchemaSql() {
  static const std::string sql = std::string(R"sql(BEGIN;

DO $roles$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'drimo_pupil') THEN
    CREATE ROLE drimo_pupil NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'drimo_teacher') THEN
    CREATE ROLE drimo_teacher NOLOGIN;
  END IF;
END
$roles$;

DO $gateway$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'drimo_gateway') THEN
    CREATE ROLE drimo_gateway NOLOGIN NOINHERIT;
  END IF;
END
$gateway$;

CREATE SCHEMA IF NOT EXISTS drimo;
REVOKE ALL ON SCHEMA drimo FROM PUBLIC;
GRANT USAGE ON SCHEMA drimo TO drimo_pupil, drimo_teacher;

CREATE TABLE IF NOT EXISTS drimo.classes (
  name text PRIMARY KEY CHECK (name <> '')               -- "3-2"
);
CREATE TABLE IF NOT EXISTS drimo.pupils (
  role  name PRIMARY KEY,                                 -- the pupil's login role
  class text NOT NULL REFERENCES drimo.classes
);
CREATE TABLE IF NOT EXISTS drimo.teachers (
  role  name NOT NULL,
  class text NOT NULL REFERENCES drimo.classes,
  PRIMARY KEY (role, class)
);

-- A drill arrives once it has ended; its problems as they are answered (or
-- when the drill ends), so a problem may come before its drill.
CREATE TABLE IF NOT EXISTS drimo.drills (
  pupil          name    NOT NULL DEFAULT current_user,
  id             bigint  NOT NULL,                        -- the record's random 63-bit id
  kind           text    NOT NULL,
  size           int     NOT NULL,
  started_ms     bigint  NOT NULL,
  started_offset int     NOT NULL,
  ended_ms       bigint,
  ended_offset   int,
  finished       boolean NOT NULL,
  first_try      int,
  mistakes       int,
  rate           int,
  seconds        int,
  PRIMARY KEY (pupil, id)
);
CREATE INDEX IF NOT EXISTS drills_by_start ON drimo.drills (pupil, started_ms);

CREATE TABLE IF NOT EXISTS drimo.problems (
  pupil     name    NOT NULL DEFAULT current_user,
  drill_id  bigint  NOT NULL,
  place     int     NOT NULL,
  dividend  int     NOT NULL,
  divisor   int     NOT NULL,
  quotient  int     NOT NULL,
  remainder int     NOT NULL,
  shown_ms  bigint  NOT NULL,
  first_try boolean,
  answer_ms bigint,
  PRIMARY KEY (pupil, drill_id, place)
);
CREATE INDEX IF NOT EXISTS problems_by_shown ON drimo.problems (pupil, shown_ms)
  INCLUDE (dividend, divisor, first_try, answer_ms);

CREATE TABLE IF NOT EXISTS drimo.wrong_digits (
  pupil    name   NOT NULL DEFAULT current_user,
  drill_id bigint NOT NULL,
  place    int    NOT NULL,
  seq      int    NOT NULL,
  cell     text   NOT NULL,
  digit    int    NOT NULL,
  at_ms    bigint NOT NULL,
  PRIMARY KEY (pupil, drill_id, place, seq)
);

-- Grants: what each group may do at all; the policies below narrow it to rows.
REVOKE ALL ON drimo.classes, drimo.pupils, drimo.teachers,
              drimo.drills, drimo.problems, drimo.wrong_digits FROM PUBLIC;
GRANT SELECT ON drimo.classes, drimo.pupils, drimo.teachers TO drimo_pupil, drimo_teacher;
GRANT SELECT, INSERT ON drimo.drills, drimo.problems, drimo.wrong_digits TO drimo_pupil;
GRANT SELECT ON drimo.drills, drimo.problems, drimo.wrong_digits TO drimo_teacher;

ALTER TABLE drimo.classes      ENABLE ROW LEVEL SECURITY, FORCE ROW LEVEL SECURITY;
ALTER TABLE drimo.pupils       ENABLE ROW LEVEL SECURITY, FORCE ROW LEVEL SECURITY;
ALTER TABLE drimo.teachers     ENABLE ROW LEVEL SECURITY, FORCE ROW LEVEL SECURITY;
ALTER TABLE drimo.drills       ENABLE ROW LEVEL SECURITY, FORCE ROW LEVEL SECURITY;
ALTER TABLE drimo.problems     ENABLE ROW LEVEL SECURITY, FORCE ROW LEVEL SECURITY;
ALTER TABLE drimo.wrong_digits ENABLE ROW LEVEL SECURITY, FORCE ROW LEVEL SECURITY;

-- Who sees whom. A teacher's own rows in drimo.teachers name its classes;
-- drimo.pupils shows a pupil itself and a teacher the pupils of its classes,
-- and the pupils' rows follow drimo.pupils (its policy applies inside theirs).
DROP POLICY IF EXISTS own ON drimo.teachers;
CREATE POLICY own ON drimo.teachers FOR SELECT TO drimo_teacher
  USING (role = current_user);
DROP POLICY IF EXISTS own ON drimo.pupils;
CREATE POLICY own ON drimo.pupils FOR SELECT TO drimo_pupil
  USING (role = current_user);
DROP POLICY IF EXISTS class ON drimo.pupils;
CREATE POLICY class ON drimo.pupils FOR SELECT TO drimo_teacher
  USING (class IN (SELECT class FROM drimo.teachers));
DROP POLICY IF EXISTS own ON drimo.classes;
CREATE POLICY own ON drimo.classes FOR SELECT TO drimo_pupil, drimo_teacher
  USING (name IN (SELECT class FROM drimo.pupils UNION SELECT class FROM drimo.teachers));

DO $policies$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['drills', 'problems', 'wrong_digits'] LOOP
    EXECUTE format('DROP POLICY IF EXISTS own_read ON drimo.%I', t);
    EXECUTE format('CREATE POLICY own_read ON drimo.%I FOR SELECT TO drimo_pupil '
                   'USING (pupil = current_user)', t);
    EXECUTE format('DROP POLICY IF EXISTS own_insert ON drimo.%I', t);
    EXECUTE format('CREATE POLICY own_insert ON drimo.%I FOR INSERT TO drimo_pupil '
                   'WITH CHECK (pupil = current_user)', t);
    EXECUTE format('DROP POLICY IF EXISTS class_read ON drimo.%I', t);
    EXECUTE format('CREATE POLICY class_read ON drimo.%I FOR SELECT TO drimo_teacher '
                   'USING (pupil IN (SELECT role FROM drimo.pupils))', t);
  END LOOP;
END
$policies$;

-- Why a name cannot become a pupil or a teacher, or NULL when it can. A
-- name must fit PostgreSQL's names whole (63 bytes, never cut) and be one
-- line. An existing role is taken only when the program's rights would be
-- all it has: never a superuser or a role that makes roles, bypasses
-- row-level security or replicates, never the program's own groups, a
-- pupil as a teacher or a teacher as a pupil, nor a role that is a member of
-- other roles, has members (who could become it) or owns anything here.
CREATE OR REPLACE FUNCTION drimo.refusal(person text, teacher boolean) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  r pg_roles;
  own text := CASE WHEN teacher THEN 'drimo_teacher' ELSE 'drimo_pupil' END;
  other text := CASE WHEN teacher THEN 'drimo_pupil' ELSE 'drimo_teacher' END;
BEGIN
  IF octet_length(person) > 63 THEN
    RETURN format('the name %s is too long: at most 63 bytes (63 letters, or 21 Japanese characters)',
                  person);
  END IF;
  IF person ~ '[[:cntrl:]]' THEN
    RETURN 'a name is one line, without control characters';
  END IF;
  IF person IN ('drimo_pupil', 'drimo_teacher', 'drimo_gateway') OR person LIKE 'pg\_%' THEN
    RETURN format('%s is a group role, not a person', person);
  END IF;
  SELECT * INTO r FROM pg_roles WHERE rolname = person;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF r.rolsuper OR r.rolcreaterole OR r.rolbypassrls OR r.rolreplication OR r.rolcreatedb THEN
    RETURN format('%s is an administrator (superuser, CREATEROLE, CREATEDB, REPLICATION or '
                  'BYPASSRLS): give the person a role of their own', person);
  END IF;
  IF pg_has_role(person, other, 'MEMBER') THEN
    RETURN format('%s is already a %s', person,
                  CASE WHEN teacher THEN 'pupil' ELSE 'teacher' END);
  END IF;
  IF EXISTS (SELECT FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
              WHERE m.member = r.oid AND g.rolname <> own) THEN
    RETURN format('%s is a member of other roles: give the person a role of their own', person);
  END IF;
  -- The web server's gateway may become every pupil and teacher; nobody else.
  IF EXISTS (SELECT FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.member
              WHERE m.roleid = r.oid AND g.rolname <> 'drimo_gateway') THEN
    RETURN format('other roles are members of %s and could act as it', person);
  END IF;
  IF EXISTS (SELECT FROM pg_class WHERE relowner = r.oid)
     OR EXISTS (SELECT FROM pg_namespace WHERE nspowner = r.oid)
     OR EXISTS (SELECT FROM pg_proc WHERE proowner = r.oid)
     OR EXISTS (SELECT FROM pg_database WHERE datdba = r.oid) THEN
    RETURN format('%s owns tables, functions or databases: give the person a role of their own',
                  person);
  END IF;
  RETURN NULL;
END
$fn$;

-- Adding people, for the administrator (EXECUTE is revoked from everyone
-- else). A role that does not exist yet is made able to log in, with no
-- password: the school sets one, or uses its own authentication. A pupil
-- added again with another class moves there; a teacher may have several.
CREATE OR REPLACE FUNCTION drimo.add_to_class(person text, class text, teacher boolean)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  refusal text;
BEGIN
  IF person IS NULL OR person = '' OR class IS NULL OR class = '' THEN
    RAISE EXCEPTION 'a pupil or a teacher needs a name and a class';
  END IF;
  refusal := drimo.refusal(person, teacher);
  IF refusal IS NOT NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = refusal;
  END IF;
  INSERT INTO drimo.classes (name) VALUES (class) ON CONFLICT DO NOTHING;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = person) THEN
    EXECUTE format('CREATE ROLE %I LOGIN', person);
  END IF;
  EXECUTE format('GRANT %I TO %I', CASE WHEN teacher THEN 'drimo_teacher' ELSE 'drimo_pupil' END,
                 person);
  EXECUTE format('GRANT %I TO drimo_gateway', person);
  IF teacher THEN
    INSERT INTO drimo.teachers (role, class) VALUES (person, class) ON CONFLICT DO NOTHING;
  ELSE
    INSERT INTO drimo.pupils (role, class) VALUES (person, class)
      ON CONFLICT (role) DO UPDATE SET class = excluded.class;
  END IF;
END
$fn$;
CREATE OR REPLACE FUNCTION drimo.add_pupil(pupil text, class text) RETURNS void
LANGUAGE sql SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT drimo.add_to_class(pupil, class, false)
$fn$;
CREATE OR REPLACE FUNCTION drimo.add_teacher(teacher text, class text) RETURNS void
LANGUAGE sql SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT drimo.add_to_class(teacher, class, true)
$fn$;

-- A password arrives already hashed (SCRAM, made by the client), so the
-- clear text never reaches the server or its logs.
CREATE OR REPLACE FUNCTION drimo.set_password(person text, hashed text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  IF hashed NOT LIKE 'SCRAM-SHA-256$%' THEN
    RAISE EXCEPTION 'the password must come hashed';
  END IF;
  IF NOT EXISTS (SELECT FROM drimo.pupils WHERE role = person)
     AND NOT EXISTS (SELECT FROM drimo.teachers WHERE role = person) THEN
    RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
      MESSAGE = format('%s is neither a pupil nor a teacher: its password is not the program''s to set',
                       person);
  END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD %L', person, hashed);
END
$fn$;

-- A pupil leaves the program (its rows stay, as the school's record) or
-- moves to another class.
CREATE OR REPLACE FUNCTION drimo.remove_pupil(person text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  DELETE FROM drimo.pupils WHERE role = person;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'undefined_object', MESSAGE = format('%s is not a pupil', person);
  END IF;
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = person) THEN
    EXECUTE format('REVOKE drimo_pupil FROM %I', person);
    EXECUTE format('REVOKE %I FROM drimo_gateway', person);
  END IF;
  UPDATE drimo.web_sessions SET ended = now() WHERE role = person AND ended IS NULL;
END
$fn$;
CREATE OR REPLACE FUNCTION drimo.move_pupil(person text, class text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  IF class IS NULL OR class = '' THEN
    RAISE EXCEPTION 'a pupil moves to a class with a name';
  END IF;
  IF NOT EXISTS (SELECT FROM drimo.pupils WHERE role = person) THEN
    RAISE EXCEPTION USING ERRCODE = 'undefined_object', MESSAGE = format('%s is not a pupil', person);
  END IF;
  INSERT INTO drimo.classes (name) VALUES (class) ON CONFLICT DO NOTHING;
  UPDATE drimo.pupils SET class = move_pupil.class WHERE role = person;
END
$fn$;

REVOKE ALL ON FUNCTION drimo.refusal(text, boolean), drimo.remove_pupil(text),
                       drimo.move_pupil(text, text),
                       drimo.add_to_class(text, text, boolean), drimo.add_pupil(text, text),
                       drimo.add_teacher(text, text), drimo.set_password(text, text) FROM PUBLIC;
)sql") + FactDaysSql + RowChecksSql + WebGatewaySql +
                                 "\nCOMMIT;\n";
  // The pointer is into the static string, so it stays valid for the rest of the program and the
  // caller must neither free nor keep changing it; every call returns the same text.
  return sql.c_str();
}

}  // namespace records::server
