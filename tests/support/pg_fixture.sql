-- The fixture database of the database tests.
CREATE DATABASE measurements;
CREATE ROLE guarded LOGIN PASSWORD 'fixture-only';
\connect measurements
-- A regular series: one sample a second from 2024-01-01 00:00 UTC.
CREATE TABLE regular (t timestamptz NOT NULL, v double precision, n integer, r numeric(8, 3));
INSERT INTO regular
    SELECT timestamptz '2024-01-01 00:00:00+00' + i * interval '1 second', sin(i / 10.0), i, i / 8.0
    FROM generate_series(0, 999) AS i;
-- Gaps: NULL in every third a and every fifth b.
CREATE TABLE gaps (t double precision, a real, b bigint);
INSERT INTO gaps
    SELECT i * 0.5, CASE WHEN i % 3 = 0 THEN NULL ELSE i END, CASE WHEN i % 5 = 0 THEN NULL ELSE -i END
    FROM generate_series(0, 29) AS i;
-- Names that need quoting, a text column and times with a zone given in another one.
CREATE SCHEMA "odd ""schema""";
CREATE TABLE "odd ""schema"""."Temp °C" (
    "when" timestamptz, "Temp °C" double precision, "it's ""quoted""" text, station varchar(20));
INSERT INTO "odd ""schema"""."Temp °C" VALUES
    ('2024-03-31 01:30:00+01', 12.5, 'a', 'North'),
    ('2024-03-31 03:30:00+02', -0.25, 'b', 'South'),
    ('2024-06-01 12:00:00.125-05', 1e300, NULL, 'West');
-- A long series for the reduction, with one spike up and one down far from the bucket edges.
CREATE UNLOGGED TABLE long_series (t timestamp NOT NULL, x double precision, y double precision);
INSERT INTO long_series
    SELECT timestamp '2024-01-01' + i * interval '10 milliseconds',
           CASE WHEN i = 7654321 THEN 1000 WHEN i = 345678 THEN -1000 ELSE sin(i / 1000.0) END,
           cos(i / 5000.0)
    FROM generate_series(0, 9999999) AS i;
-- nextval() writes: a read-only transaction refuses it.
CREATE SEQUENCE counter;
GRANT SELECT ON ALL TABLES IN SCHEMA public TO guarded;
