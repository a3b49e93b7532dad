-- Planning runs: CalStatus "N" while a run has not run.
CREATE TABLE T0610500 (
    CalID int NOT NULL PRIMARY KEY,
    CalStatus nchar(1) NOT NULL DEFAULT 'N',
    StartTime datetime NULL,
    StopTime datetime NULL
);
