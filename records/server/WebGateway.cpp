#include "records/server/WebGateway.h"

namespace records::server {

// The web server logs in with a role of its own that is a member of
// drimo_gateway, and drimo_gateway is a member of every pupil and teacher:
// so the web server may SET LOCAL ROLE to any of them, and holds no right
// on their rows itself (drimo_gateway is NOINHERIT). The tables here are
// read and written only by the SECURITY DEFINER functions below, each with
// a fixed search_path; none is readable by a pupil or a teacher.
//
// A session is known by the SHA-256 of its cookie's token, so a copy of the
// table logs nobody in. Who may end whose sessions follows from the
// session that asks: a teacher's session, for the pupils of its classes.
const char WebGatewaySql[] = R"sql(
GRANT USAGE ON SCHEMA drimo TO drimo_gateway;

CREATE TABLE IF NOT EXISTS drimo.login_cards (
  pupil      name    PRIMARY KEY REFERENCES drimo.pupils (role) ON DELETE CASCADE,
  card       int     NOT NULL UNIQUE CHECK (card BETWEEN 1000 AND 9999),
  salt       bytea   NOT NULL,
  hash       bytea   NOT NULL,
  iterations int     NOT NULL CHECK (iterations BETWEEN 1000 AND 10000000),
  issued     timestamptz NOT NULL DEFAULT now(),
  revoked    timestamptz
);
CREATE TABLE IF NOT EXISTS drimo.web_sessions (
  token_hash bytea PRIMARY KEY,
  role       name  NOT NULL,
  kind       text  NOT NULL CHECK (kind IN ('pupil', 'teacher')),
  created    timestamptz NOT NULL DEFAULT now(),
  seen       timestamptz NOT NULL DEFAULT now(),
  ended      timestamptz
);
CREATE INDEX IF NOT EXISTS web_sessions_open ON drimo.web_sessions (role) WHERE ended IS NULL;
-- One row a failed login, under each key it counts against ("address:…",
-- "card:1234", "teacher:…"); rows older than an hour are pruned.
CREATE TABLE IF NOT EXISTS drimo.login_failures (
  key text NOT NULL,
  at  timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS login_failures_by_key ON drimo.login_failures (key, at);
REVOKE ALL ON drimo.login_cards, drimo.web_sessions, drimo.login_failures FROM PUBLIC;

-- Pupils and teachers added before the web server existed become the
-- gateway's to take on too.
DO $members$
DECLARE
  person name;
BEGIN
  FOR person IN SELECT role FROM drimo.pupils UNION SELECT role FROM drimo.teachers LOOP
    IF EXISTS (SELECT FROM pg_roles WHERE rolname = person) THEN
      EXECUTE format('GRANT %I TO drimo_gateway', person);
    END IF;
  END LOOP;
END
$members$;

-- The web server's login role: may become pupils and teachers, and nothing
-- else. A name already in use by anything but a web role is refused.
CREATE OR REPLACE FUNCTION drimo.add_web_role(web text, hashed text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  r pg_roles;
BEGIN
  IF hashed NOT LIKE 'SCRAM-SHA-256$%' THEN
    RAISE EXCEPTION 'the password must come hashed';
  END IF;
  SELECT * INTO r FROM pg_roles WHERE rolname = web;
  IF FOUND AND NOT pg_has_role(web, 'drimo_gateway', 'MEMBER') THEN
    RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
      MESSAGE = format('%s is a role already: give the web server a name of its own', web);
  END IF;
  IF NOT FOUND THEN
    EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOBYPASSRLS', web);
  END IF;
  EXECUTE format('GRANT drimo_gateway TO %I', web);
  EXECUTE format('ALTER ROLE %I PASSWORD %L', web, hashed);
END
$fn$;

-- Whether the role logged in (not one taken on) may manage the pupil's
-- card and sessions: an administrator, or a teacher of the pupil's class.
-- Anyone else who is a member of drimo_teacher (the web server's role,
-- through its gateway) may not.
CREATE OR REPLACE FUNCTION drimo.may_manage(person name) RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT (SELECT rolsuper FROM pg_roles WHERE rolname = session_user)
      OR NOT pg_has_role(session_user, 'drimo_teacher', 'MEMBER')
      OR EXISTS (SELECT FROM drimo.teachers t JOIN drimo.pupils p ON p.class = t.class
                  WHERE t.role = session_user AND p.role = person)
$fn$;

-- A pupil's card: a new secret for the pupil's number (a new number the
-- first time); the old secret stops working and the pupil's sessions end.
-- For the administrator, and for a teacher of the pupil's class logged in
-- as itself.
CREATE OR REPLACE FUNCTION drimo.issue_card(person name, salt bytea, hash bytea, iterations int)
RETURNS int LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  number int;
BEGIN
  IF NOT EXISTS (SELECT FROM drimo.pupils WHERE role = person) THEN
    RAISE EXCEPTION USING ERRCODE = 'undefined_object', MESSAGE = format('%s is not a pupil', person);
  END IF;
  IF NOT drimo.may_manage(person) THEN
    RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
      MESSAGE = format('%s is not a pupil of your classes', person);
  END IF;
  UPDATE drimo.login_cards c SET salt = issue_card.salt, hash = issue_card.hash,
         iterations = issue_card.iterations, issued = now(), revoked = NULL
   WHERE c.pupil = person RETURNING c.card INTO number;
  IF NOT FOUND THEN
    FOR attempt IN 1..200 LOOP
      number := 1000 + floor(random() * 9000)::int;
      BEGIN
        INSERT INTO drimo.login_cards (pupil, card, salt, hash, iterations)
          VALUES (person, number, issue_card.salt, issue_card.hash, issue_card.iterations);
        EXIT;
      EXCEPTION WHEN unique_violation THEN
        number := NULL;
      END;
    END LOOP;
    IF number IS NULL THEN
      RAISE EXCEPTION 'no card number is free: the server has 9000';
    END IF;
  END IF;
  UPDATE drimo.web_sessions SET ended = now() WHERE role = person AND ended IS NULL;
  RETURN number;
END
$fn$;

-- The pupil's card stops working and the pupil's sessions end; so do a
-- pupil's sessions alone with end_sessions. Same rights as issue_card.
CREATE OR REPLACE FUNCTION drimo.end_sessions(person name) RETURNS int
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  closed int;
BEGIN
  IF NOT drimo.may_manage(person) THEN
    RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
      MESSAGE = format('%s is not a pupil of your classes', person);
  END IF;
  UPDATE drimo.web_sessions s SET ended = now() WHERE s.role = person AND s.ended IS NULL;
  GET DIAGNOSTICS closed = ROW_COUNT;
  RETURN closed;
END
$fn$;
CREATE OR REPLACE FUNCTION drimo.revoke_card(person name) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  PERFORM drimo.end_sessions(person);
  UPDATE drimo.login_cards SET revoked = now() WHERE pupil = person AND revoked IS NULL;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'undefined_object',
      MESSAGE = format('%s has no card in use', person);
  END IF;
END
$fn$;

-- The gateway's own: what it needs to log a pupil or a teacher in.

-- Seconds to wait before the next try from this address on this subject
-- ("card:1234", "teacher:yamada"), 0 when a try may be made now. A whole
-- school may log in from one address, so the address's limit is a
-- morning's typing slips of hundreds of pupils; a card's limit is what
-- guessing its secret needs.
CREATE OR REPLACE FUNCTION drimo.login_wait(address text, subject text) RETURNS int
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT coalesce(max(wait), 0)::int FROM (
    SELECT ceil(extract(epoch FROM min(at) + window_length - now()))::int AS wait
      FROM (VALUES ('address:' || address, 300, interval '5 minutes'),
                   (subject, 5, interval '5 minutes')) AS limits (key, most, window_length)
      JOIN LATERAL (SELECT at FROM drimo.login_failures f
                     WHERE f.key = limits.key AND f.at > now() - limits.window_length
                     ORDER BY at DESC LIMIT limits.most) recent ON true
     GROUP BY limits.key, limits.most, limits.window_length
    HAVING count(*) >= limits.most) waits
$fn$;
CREATE OR REPLACE FUNCTION drimo.login_failed(address text, subject text) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  DELETE FROM drimo.login_failures WHERE at < now() - interval '1 hour';
  INSERT INTO drimo.login_failures (key) VALUES ('address:' || address), (subject);
$fn$;

-- The card's pupil and its secret's hash, while the card is in use.
CREATE OR REPLACE FUNCTION drimo.card_secret(number int)
RETURNS TABLE (pupil name, salt bytea, hash bytea, iterations int)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT c.pupil, c.salt, c.hash, c.iterations FROM drimo.login_cards c
   WHERE c.card = number AND c.revoked IS NULL
$fn$;

-- A session begins for a pupil or a teacher the gateway has checked; the
-- answer is the person's classes.
CREATE OR REPLACE FUNCTION drimo.open_session(token_hash bytea, person name, kind text)
RETURNS text[] LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  classes text[];
BEGIN
  IF kind = 'pupil' THEN
    SELECT array_agg(class) INTO classes FROM drimo.pupils WHERE role = person;
  ELSIF kind = 'teacher' THEN
    SELECT array_agg(class ORDER BY class) INTO classes FROM drimo.teachers WHERE role = person;
  END IF;
  IF classes IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '28000',
      MESSAGE = format('%s is not a %s', person, kind);
  END IF;
  INSERT INTO drimo.web_sessions (token_hash, role, kind) VALUES (token_hash, person, kind);
  RETURN classes;
END
$fn$;

-- The session's person, its kind and classes; nothing when the session has
-- ended. Its last use is noted at most once a minute.
CREATE OR REPLACE FUNCTION drimo.session_of(token_hash bytea)
RETURNS TABLE (role name, kind text, classes text[])
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  UPDATE drimo.web_sessions s SET seen = now()
   WHERE s.token_hash = session_of.token_hash AND s.ended IS NULL
     AND s.seen < now() - interval '1 minute';
  SELECT s.role, s.kind,
         CASE s.kind WHEN 'pupil' THEN ARRAY(SELECT class FROM drimo.pupils WHERE pupils.role = s.role)
                     ELSE ARRAY(SELECT class FROM drimo.teachers t WHERE t.role = s.role ORDER BY class) END
    FROM drimo.web_sessions s
   WHERE s.token_hash = session_of.token_hash AND s.ended IS NULL
$fn$;

-- The session's role, to become for this transaction: refused (SQLSTATE
-- 28000) when the session has ended or is not of the kind wanted (NULL:
-- either kind).
CREATE OR REPLACE FUNCTION drimo.session_role(token_hash bytea, wanted text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  person name;
BEGIN
  SELECT s.role INTO person FROM drimo.web_sessions s
   WHERE s.token_hash = session_role.token_hash AND s.ended IS NULL
     AND (wanted IS NULL OR s.kind = wanted);
  IF person IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '28000',
      MESSAGE = 'no such session';
  END IF;
  RETURN person;
END
$fn$;

CREATE OR REPLACE FUNCTION drimo.close_session(token_hash bytea) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  UPDATE drimo.web_sessions s SET ended = now()
   WHERE s.token_hash = close_session.token_hash AND s.ended IS NULL
$fn$;

-- A teacher's session ends the sessions of a pupil of its classes, or of a
-- whole class of its own; the count of sessions ended.
CREATE OR REPLACE FUNCTION drimo.teacher_ends_sessions(token_hash bytea, pupil name, class text)
RETURNS int LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  teacher name := drimo.session_role(token_hash, 'teacher');
  closed int;
BEGIN
  UPDATE drimo.web_sessions s SET ended = now()
   WHERE s.ended IS NULL AND s.kind = 'pupil'
     AND s.role IN (SELECT p.role FROM drimo.pupils p JOIN drimo.teachers t ON t.class = p.class
                     WHERE t.role = teacher
                       AND (p.role = teacher_ends_sessions.pupil
                            OR p.class = teacher_ends_sessions.class));
  GET DIAGNOSTICS closed = ROW_COUNT;
  RETURN closed;
END
$fn$;

-- Inside a request's transaction, after the session's role is taken on:
-- the batch is refused unless that is the pupil whose answers the page
-- holds (another tab of the same browser may have logged someone else in
-- since the page last asked).
CREATE OR REPLACE FUNCTION drimo.expect_role(expected name) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  IF current_user <> expected THEN
    RAISE EXCEPTION USING ERRCODE = '28000',
      MESSAGE = 'the session is not the pupil the page holds';
  END IF;
END
$fn$;
REVOKE ALL ON FUNCTION drimo.expect_role(name) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION drimo.expect_role(name) TO drimo_pupil;

REVOKE ALL ON FUNCTION drimo.add_web_role(text, text), drimo.may_manage(name), drimo.issue_card(name, bytea, bytea, int),
                       drimo.end_sessions(name), drimo.revoke_card(name),
                       drimo.login_wait(text, text), drimo.login_failed(text, text),
                       drimo.card_secret(int), drimo.open_session(bytea, name, text),
                       drimo.session_of(bytea), drimo.session_role(bytea, text),
                       drimo.close_session(bytea), drimo.teacher_ends_sessions(bytea, name, text)
  FROM PUBLIC;
GRANT EXECUTE ON FUNCTION drimo.issue_card(name, bytea, bytea, int), drimo.end_sessions(name),
                          drimo.revoke_card(name) TO drimo_teacher;
GRANT EXECUTE ON FUNCTION drimo.login_wait(text, text), drimo.login_failed(text, text),
                          drimo.card_secret(int), drimo.open_session(bytea, name, text),
                          drimo.session_of(bytea), drimo.session_role(bytea, text),
                          drimo.close_session(bytea), drimo.teacher_ends_sessions(bytea, name, text)
  TO drimo_gateway;
)sql";

}  // namespace records::server
